#pragma once
// One line of text that looks as if written straight on the pictures beneath it.

#include "controls/VyrMMBaseControl.h"

class TVyrMMStaticText : public TVyrMMBaseControl {
 public:
  explicit TVyrMMStaticText(TComponent* AOwner);
  void SetCaption(const std::string& Value) override;
  TAccessibleRole AccessibleRole() const override { return RoleOr(TAccessibleRole::StaticText); }
  // Fills TextBuffer with what the picture controls below this one show under it.
  void ComposeBackground();

  TNotifyEvent OnMMMouseEnter;
  TNotifyEvent OnMMMouseLeave;

 protected:
  void PaintContent() override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
};
