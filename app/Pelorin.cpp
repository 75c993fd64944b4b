// The program entry: shared settings, the single running instance, the main window and the
// message loop.

#include "app/AppSettings.h"
#include "app/UnitPTMend.h"
#include "controls/VyrMMBaseControl.h"
#include "platform/winapi/Windows.h"
#include "store/ArticleDatabase.h"
#include "webview/IEDocHostUIHandler.h"

namespace {

// The start sections of the units that have work to do, each after the units it uses.
void UnitsStart() {
  VyrMMBaseControlInitialize();
  IEDocHostUIHandlerInitialize();
}

// Their end sections, in the reverse order.
void UnitsEnd() {
  ClearArticleDatabaseReferences();
  ClearSharedSettings();
  IEDocHostUIHandlerFinalize();
  VyrMMBaseControlFinalize();
}

}  // namespace

int main() {
  UnitsStart();
  InitSharedSettings(GetModuleFileName());

  if (HWND running = FindWindow("TApplication", AppTitle)) {
    ShowWindow(running, SW_SHOWNORMAL);
    SetForegroundWindow(running);
  } else {
    PrepareArticleDatabase();
    Application->Initialize();
    Application->SetTitle("ПЕЛОРИН");
    Application->CreateForm<TFormPTMend>();
    Application->Run();
  }

  DoneApplication();
  UnitsEnd();
  return 0;
}
