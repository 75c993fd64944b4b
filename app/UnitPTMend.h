#pragma once
// The periodic-table window, the program's main window.

#include "controls/VyrMMForm.h"

class TFormPTMend : public TVyrMMFormPage {
 public:
  explicit TFormPTMend(TComponent* AOwner);

  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
};
