// Any bytes as an article: written into the blank page as the article window writes its
// text, and loaded as a page file of their own, in a view of the article window's size with
// its scroller. Each load reports once that it is ready, and the page lays out, draws and
// scrolls, whatever the bytes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "controls/VyrMMBaseControl.h"
#include "controls/VyrMMScroller.h"
#include "platform/com/ComObj.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/testing/VclTest.h"
#include "webview/IEDocHostUIHandler.h"
#include "webview/STDWebBrowser.h"

using fuzzsupport::Check;

namespace {

struct Window {
  std::string Folder;
  TSTDWebBrowser* View = nullptr;
  TVyrMMScroller* Scroller = nullptr;
  int FileLoads = 0;
  int SourceLoads = 0;
};

Window& TheWindow() {
  static Window window = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    vcltest::Start();
    OleInitialize();
    IEDocHostUIHandlerInitialize();
    // As the program does before it ends: the factory must go while the registry it
    // leaves still exists.
    std::atexit(IEDocHostUIHandlerFinalize);
    VyrMMBaseControlInitialize();
    Window w;
    // The program's own blank page and article pictures, in a folder named as users name them.
    w.Folder = fuzzsupport::ScratchFolder() + "Пелорин 1/";
    std::filesystem::create_directories(w.Folder);
    std::filesystem::copy_file(PELORIN_APPDIR "/Blank.html", w.Folder + "Blank.html");
    std::filesystem::create_directory_symlink(PELORIN_APPDIR "/elem", w.Folder + "elem");

    TForm* form = CreateComponent<TForm>(Application);
    form->SetBounds(0, 0, 660, 460);
    w.Scroller = CreateComponent<TVyrMMScroller>(form);
    w.Scroller->SetParent(form);
    w.Scroller->SetBounds(640, 0, 16, 440);
    w.View = CreateComponent<TSTDWebBrowser>(form);
    w.View->SetParent(form);
    w.View->SetBounds(0, 0, 633, 440);
    w.View->SetWebScroller(w.Scroller);
    w.View->Loaded();
    form->Show();
    vcltest::Activate(form);
    return w;
  }();
  return window;
}

// Runs the message loop and the view's readiness poll until Loads grows, as it must, once.
void WaitForLoad(int& Loads, const char* What) {
  const int before = Loads;
  for (int turn = 0; turn < 50 && Loads == before; ++turn) {
    vcltest::ProcessEvents();
    vcltest::AdvanceClock(100);
  }
  Check(Loads == before + 1, What);
  vcltest::AdvanceClock(1000);
  Check(Loads == before + 1, What);
}

// Draws the page at the top and, when it is taller than the view, at its foot.
void DrawAndScroll(Window& W) {
  vcltest::PaintAll();
  if (W.Scroller->Enabled()) {
    W.Scroller->SetPos(W.Scroller->Max());
    vcltest::AdvanceClock(500);
    vcltest::PaintAll();
    W.Scroller->SetPos(0);
  }
  Check(vcltest::TakeErrors().empty(), "the view raised an error");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  Window& w = TheWindow();
  // The image marker pointing at the program's pictures, as the article window has it; the
  // text is otherwise left as it came, well-formed UTF-8 or not.
  const std::string text = ReplaceAll(std::string(reinterpret_cast<const char*>(Data), Size),
                                      "#[PathElementIMG]", w.Folder + "elem/");
  w.View->OnAfterNavigateFile = [&](TObject*) { ++w.FileLoads; };
  w.View->OnAfterNavigateSource = [&](TObject*) { ++w.SourceLoads; };

  // The article window's way: the blank page first, then the text written into it.
  w.View->SetHTMLFileName(w.Folder + "Blank.html");
  WaitForLoad(w.FileLoads, "the blank page did not report once that it is ready");
  w.View->SetHTMLSource(text);
  WaitForLoad(w.SourceLoads, "the written page did not report once that it is ready");
  DrawAndScroll(w);

  // The same bytes as a page file.
  fuzzsupport::WriteInput("Пелорин 1/page.html", reinterpret_cast<const std::uint8_t*>(text.data()),
                          text.size());
  w.View->SetHTMLFileName(w.Folder + "page.html");
  WaitForLoad(w.FileLoads, "the page file did not report once that it is ready");
  DrawAndScroll(w);
  return 0;
}
