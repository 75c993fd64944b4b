#include "app/UnitPTMend.h"

#include "app/AppSettings.h"

TFormPTMend::TFormPTMend(TComponent* AOwner) : TVyrMMFormPage(AOwner) {
  SetName("FormPTMend");
  SetBorderStyle(bsNone);
  SetClientWidth(611);
  SetClientHeight(600);
  SetPosition(poScreenCenter);
  SetCaption("FormPTMend");
  SetColor(clBtnFace);
  TFont font;
  font.SetName("MS Sans Serif");
  font.SetHeight(-11);
  SetFont(font);
  SetKeyPreview(true);
  SetShowHint(true);
  SetScaled(false);
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
}

void TFormPTMend::FormCreate(TObject*) { SetCaption(AppTitle); }

void TFormPTMend::FormDestroy(TObject*) {}
