/*
 * Passes the owner to TForm and starts with FPageLoaded false.
 */
#include "controls/VyrMMForm.h"

TVyrMMFormPage::TVyrMMFormPage(TComponent* AOwner) : TForm(AOwner) {
  FPageLoaded = false;
}
