// What a screen reader costs the main window: building its tree (the window's interface and
// one for each of its controls, read whole: role, name, description, state, place), reading
// it again once built, and a search change while a reader listens. Runs headless over the
// build's program folder.

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QWidget>

#include "app/AppSettings.h"
#include "app/UnitPTMend.h"
#include "controls/VyrMMBaseControl.h"
#include "platform/vcl/qt/QtBackend.h"
#include "platform/vcl/testing/VclTest.h"
#include "store/ArticleDatabase.h"

namespace {

TFormPTMend* NewWindow() {
  auto* form = CreateComponent<TFormPTMend>(Application);
  form->Show();
  vcltest::Activate(form);
  vcltest::PaintAll();
  return form;
}

// Everything a reader asks of each object as it dumps the tree; the count of objects read.
int ReadTree(QAccessibleInterface* I) {
  benchmark::DoNotOptimize(I->role());
  benchmark::DoNotOptimize(I->text(QAccessible::Name));
  benchmark::DoNotOptimize(I->text(QAccessible::Description));
  benchmark::DoNotOptimize(I->state());
  benchmark::DoNotOptimize(I->rect());
  int n = 1;
  for (int i = 0; i < I->childCount(); ++i) n += ReadTree(I->child(i));
  return n;
}

QAccessibleInterface* TreeOf(TForm* Form) {
  return QAccessible::queryAccessibleInterface(qtbackend::WidgetOf(Form));
}

// A fresh window each time: nothing of it is made until the reader asks.
void BuildTree(benchmark::State& State) {
  int objects = 0;
  for (auto _ : State) {
    State.PauseTiming();
    TFormPTMend* form = NewWindow();
    State.ResumeTiming();
    objects = ReadTree(TreeOf(form));
    State.PauseTiming();
    form->Free();
    State.ResumeTiming();
  }
  State.counters["objects"] = objects;
}
BENCHMARK(BuildTree)->Unit(benchmark::kMicrosecond);

void ReadBuiltTree(benchmark::State& State) {
  TFormPTMend* form = NewWindow();
  int objects = ReadTree(TreeOf(form));
  for (auto _ : State) objects = ReadTree(TreeOf(form));
  State.counters["objects"] = objects;
  form->Free();
}
BENCHMARK(ReadBuiltTree)->Unit(benchmark::kMicrosecond);

// One change of the search text, all 109 cells written, without and with a listener told of
// every cell whose state changed.
void SearchChange(benchmark::State& State) {
  TFormPTMend* form = NewWindow();
  const bool listening = State.range(0) != 0;
  int events = 0;
  if (listening) {
    ReadTree(TreeOf(form));
    qtbackend::ListenInPlaceOfAssistiveTechnology([&](QAccessibleEvent*) { ++events; });
  }
  const char* texts[] = {"б", "к"};
  int i = 0;
  for (auto _ : State) form->EditElement->SetText(texts[i++ % 2]);
  qtbackend::ListenInPlaceOfAssistiveTechnology(nullptr);
  State.counters["events"] = benchmark::Counter(events, benchmark::Counter::kAvgIterations);
  form->Free();
}
BENCHMARK(SearchChange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vcltest::Start();
  VyrMMBaseControlInitialize();
  AppTitle = "ПЕЛОРИН";
  AppDir = PELORIN_APPDIR;
  benchmark::RunSpecifiedBenchmarks();
  ClearArticleDatabaseReferences();
  VyrMMBaseControlFinalize();
  benchmark::Shutdown();
  return 0;
}
