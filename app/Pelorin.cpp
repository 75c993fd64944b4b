// The program entry: shared settings, the single running instance, the main window and the
// message loop.

#include <sys/prctl.h>

#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/UnitPTMend.h"
#include "controls/VyrMMBaseControl.h"
#include "platform/com/ComObj.h"
#include "platform/vcl/qt/QtToolkit.h"
#include "platform/winapi/Windows.h"
#include "store/ArticleDatabase.h"
#include "webview/IEDocHostUIHandler.h"

namespace {

// The name of the program's desktop entry, icon and metadata files, as the build gives them.
constexpr const char* DesktopId = PELORIN_APP_ID;

// The icon in the sizes the build draws into the program folder.
std::vector<std::string> AppIconFiles() {
  std::vector<std::string> files;
  for (const char* size : {"16", "32", "48", "64", "128", "256"})
    files.push_back(AppDir + "icons/" + size + "x" + size + "/apps/" + DesktopId + ".png");
  return files;
}

// The start sections of the units that have work to do, each after the units it uses. The
// user-interface thread is first made the apartment the web view's engine and sinks live in.
void UnitsStart() {
  OleInitialize();
  VyrMMBaseControlInitialize();
  IEDocHostUIHandlerInitialize();
}

// Their end sections, in the reverse order.
void UnitsEnd() {
  ClearArticleDatabaseReferences();
  ClearSharedSettings();
  IEDocHostUIHandlerFinalize();
  VyrMMBaseControlFinalize();
  OleUninitialize();
}

}  // namespace

int main() {
  // The process holds the database password and key: no core file and no other process of
  // the user may read them out of its memory.
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  UnitsStart();
  InitSharedSettings(GetModuleFileName());

  if (HWND running = FindWindow("TApplication", AppTitle)) {
    ShowWindow(running, SW_SHOWNORMAL);
    SetForegroundWindow(running);
  } else {
    // The key is derived while the platform starts; the engine, which reads environment
    // variables, is started only after the platform has set and cleared the ones it changes.
    PrepareArticleDatabaseKey(AppDir);
    Application->Initialize(MakeQtToolkit());
    PrepareArticleDatabase(AppDir);
    Application->SetTitle(ProgramTitle);
    Application->SetDesktopNames("Pelorin", DesktopId);
    Application->SetIcon(AppIconFiles());
    Application->CreateForm<TFormPTMend>();
    Application->Run();
  }

  DoneApplication();
  UnitsEnd();
  return 0;
}
