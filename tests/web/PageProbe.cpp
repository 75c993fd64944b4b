// pelorin_page_probe APPDIR PAGE: shows one page in the article view as the article window
// does (the blank page of APPDIR, the page's text written into it), draws it at its top and at
// its foot, then loads the same file as a page of its own and draws it again. Exits 0 when
// every load reported once that it is ready and the view raised no error; prints how long the
// longest single turn of the loop took and the peak resident memory, for the tests and the
// benchmark that run it under limits of their own.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "TestFiles.h"
#include "controls/VyrMMBaseControl.h"
#include "controls/VyrMMScroller.h"
#include "platform/com/ComObj.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testing/VclTest.h"
#include "webview/IEDocHostUIHandler.h"
#include "webview/STDWebBrowser.h"

namespace {

using Clock = std::chrono::steady_clock;
double LongestTurnMs = 0;

// One turn of whatever the view does, timed: a window that does not come back within a turn
// does not answer its keys either.
void Turn(const std::function<void()>& Step) {
  const auto start = Clock::now();
  Step();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  LongestTurnMs = std::max(LongestTurnMs, ms);
}

bool WaitForLoad(int& Loads) {
  const int before = Loads;
  for (int turn = 0; turn < 100 && Loads == before; ++turn) {
    Turn(vcltest::ProcessEvents);
    Turn([] { vcltest::AdvanceClock(100); });
  }
  return Loads == before + 1;
}

void DrawTopAndFoot(TVyrMMScroller* Scroller) {
  Turn(vcltest::PaintAll);
  if (!Scroller->Enabled()) return;
  Turn([Scroller] { Scroller->SetPos(Scroller->Max()); });
  Turn([] { vcltest::AdvanceClock(500); });
  Turn(vcltest::PaintAll);
}

int Fail(const char* What) {
  std::fprintf(stderr, "pelorin_page_probe: %s\n", What);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: pelorin_page_probe APPDIR PAGE");
  const std::string appDir = std::string(argv[1]) + "/";
  const std::string page = argv[2];
  vcltest::Start();
  OleInitialize();
  VyrMMBaseControlInitialize();
  IEDocHostUIHandlerInitialize();

  TForm* form = CreateComponent<TForm>(Application);
  form->SetBounds(0, 0, 660, 460);
  auto* scroller = CreateComponent<TVyrMMScroller>(form);
  scroller->SetParent(form);
  scroller->SetBounds(640, 0, 16, 440);
  auto* view = CreateComponent<TSTDWebBrowser>(form);
  view->SetParent(form);
  view->SetBounds(0, 0, 633, 440);
  view->SetWebScroller(scroller);
  view->Loaded();
  form->Show();
  vcltest::Activate(form);
  int fileLoads = 0, sourceLoads = 0;
  view->OnAfterNavigateFile = [&](TObject*) { ++fileLoads; };
  view->OnAfterNavigateSource = [&](TObject*) { ++sourceLoads; };

  int status = 0;
  view->SetHTMLFileName(appDir + "Blank.html");
  if (!WaitForLoad(fileLoads)) status = Fail("the blank page did not report that it is ready");
  const auto start = Clock::now();
  Turn([&] { view->SetHTMLSource(testsupport::ReadFile(page)); });
  if (!WaitForLoad(sourceLoads)) status = Fail("the written page did not report that it is ready");
  DrawTopAndFoot(scroller);
  const double writtenMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

  view->SetHTMLFileName(page);
  if (!WaitForLoad(fileLoads)) status = Fail("the page file did not report that it is ready");
  DrawTopAndFoot(scroller);
  if (!vcltest::TakeErrors().empty()) status = Fail("the view raised an error");

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("written page drawn in %.0f ms; longest turn %.0f ms; peak %ld MB\n", writtenMs,
              LongestTurnMs, usage.ru_maxrss / 1024);
  form->Free();
  IEDocHostUIHandlerFinalize();
  VyrMMBaseControlFinalize();
  OleUninitialize();
  return status;
}
