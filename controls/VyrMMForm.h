#pragma once
// The base of the program's borderless windows: it never erases its client area, since each
// window is covered by a full-size background picture.

#include "platform/vcl/Forms.h"

class TVyrMMFormPage : public TForm {
 public:
  explicit TVyrMMFormPage(TComponent* AOwner);

  virtual void PageHook1() {}
  virtual void PageHook2() {}
  virtual void PageHook3() {}
  virtual void PageHook4() {}
  virtual void PageHook5() {}

 protected:
  void WMEraseBkgnd(TMessage& Message) override { Message.Result = 0; }

  bool FPageLoaded = false;
};
