// From a click on a cell to the element's article drawn in its window, on the real clock, so
// that the view's 100 ms readiness poll is in the figure as a user meets it; with the steps on
// the way, and the resident memory with an article open. Runs headless over the build's
// program folder with its real articles and database.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/AppSettings.h"
#include "app/UnitPTMend.h"
#include "app/UnitSTApxGls.h"
#include "controls/VyrMMBaseControl.h"
#include "platform/com/ComObj.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/testing/VclTest.h"
#include "store/ArticleDatabase.h"
#include "webview/IEDocHostUIHandler.h"

namespace {

using Clock = std::chrono::steady_clock;

TFormPTMend* Main = nullptr;

double Ms(Clock::time_point From, Clock::time_point To) {
  return std::chrono::duration<double, std::milli>(To - From).count();
}

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
    status.ignore(1 << 16, '\n');
  }
  return 0;
}

TFormSTApxGls* ArticleWindow() {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto* f = dynamic_cast<TFormSTApxGls*>(Screen->Forms(i)); f && !f->Destroying()) return f;
  return nullptr;
}

struct Times {
  Clock::time_point Click, Shown, FileReady, Visible;
  long OpenKb = 0;
};

// One click on the cell; the steps are stamped from inside the modal showing, which a poll
// that runs on every turn of the loop watches.
Times OpenArticle(int Number) {
  Times t;
  struct Watch {
    Times* T;
    std::function<void()> Step;
    bool Hooked = false, Done = false;
  };
  auto watch = std::make_shared<Watch>();
  watch->T = &t;
  watch->Step = [weak = std::weak_ptr<Watch>(watch)] {
    const auto w = weak.lock();
    if (!w || w->Done) return;
    TFormSTApxGls* article = ArticleWindow();
    if (article && article->Modal()) {
      if (!w->Hooked) {
        w->Hooked = true;
        w->T->Shown = Clock::now();
        TNotifyEvent file = article->WBrowser_STApxGls->OnAfterNavigateFile;
        article->WBrowser_STApxGls->OnAfterNavigateFile = [w, file](TObject* Sender) {
          w->T->FileReady = Clock::now();
          file(Sender);
        };
      }
      if (article->WBrowser_STApxGls->BrowserVisible()) {
        // Visible means drawn: the paint the page's appearance asked for, done now.
        vcltest::PaintAll();
        w->T->Visible = Clock::now();
        w->T->OpenKb = ResidentKb();
        w->Done = true;
        article->Close();
        return;
      }
    }
    vcltest::Post(w->Step);
  };
  vcltest::Post(watch->Step);
  TVyrChemElement* cell = Main->FindElementCell(Number);
  vcltest::MoveTo(cell, 10, 10);
  t.Click = Clock::now();
  vcltest::Press();
  vcltest::Release();
  vcltest::ProcessEvents();  // the released window goes
  return t;
}

// A spread of articles: short and long, light and heavy with pictures.
constexpr int Elements[] = {1, 26, 57, 79, 92, 109};

void ClickToArticleVisible(benchmark::State& State) {
  double shown = 0, file = 0, visible = 0;
  long openKb = 0;
  const long tableKb = ResidentKb();
  int n = 0;
  for (auto _ : State) {
    const Times t = OpenArticle(Elements[n % std::size(Elements)]);
    ++n;
    State.SetIterationTime(Ms(t.Click, t.Visible) / 1000.0);
    shown += Ms(t.Click, t.Shown);
    file += Ms(t.Click, t.FileReady);
    visible += Ms(t.FileReady, t.Visible);
    openKb = std::max(openKb, t.OpenKb);
  }
  State.counters["shown_ms"] = shown / n;
  State.counters["blank_page_ready_ms"] = file / n;
  State.counters["article_written_to_drawn_ms"] = visible / n;
  State.counters["rss_article_open_MB"] = openKb / 1024.0;
  // Before the first article of this run; the runs before it have already grown the heap.
  State.counters["rss_before_MB"] = tableKb / 1024.0;
}
BENCHMARK(ClickToArticleVisible)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// The part of "shown" that is the window's own: construction and creation (pictures, view,
// scroller), then showing (the row read, the first paint, the blank page asked for).
void CreateAndShowWindow(benchmark::State& State) {
  int n = 0;
  for (auto _ : State) {
    auto* article = CreateComponent<TFormSTApxGls>(Application);
    article->ElementNumber = Elements[n++ % std::size(Elements)];
    article->Show();
    State.PauseTiming();
    article->Free();
    vcltest::ProcessEvents();
    State.ResumeTiming();
  }
}
BENCHMARK(CreateAndShowWindow)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vcltest::Start();
  // The real clock: the readiness poll is part of what a user waits for.
  vclclock::SetManual(false);
  OleInitialize();
  VyrMMBaseControlInitialize();
  IEDocHostUIHandlerInitialize();
  AppTitle = "ПЕЛОРИН";
  AppDir = PELORIN_APPDIR;
  Main = Application->CreateForm<TFormPTMend>();
  Main->Show();
  vcltest::Activate(Main);
  vcltest::PaintAll();
  for (const std::string& error : vcltest::TakeErrors())
    std::fprintf(stderr, "error: %s\n", error.c_str());
  benchmark::RunSpecifiedBenchmarks();
  for (const std::string& error : vcltest::TakeErrors())
    std::fprintf(stderr, "error: %s\n", error.c_str());
  Main->Free();
  ClearArticleDatabaseReferences();
  IEDocHostUIHandlerFinalize();
  VyrMMBaseControlFinalize();
  OleUninitialize();
  benchmark::Shutdown();
  return 0;
}
