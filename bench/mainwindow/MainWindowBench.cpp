// How long the main window takes where a user would feel it: one change of the search text,
// which looks up all 109 cells by name and repaints those whose look changes, a repaint of the
// whole window, and a move of the keyboard cursor. Runs headless over the build's program folder.

#include <benchmark/benchmark.h>

#include "app/AppSettings.h"
#include "app/UnitPTMend.h"
#include "controls/VyrMMBaseControl.h"
#include "platform/vcl/testing/VclTest.h"
#include "store/ArticleDatabase.h"

namespace {

TFormPTMend* Form = nullptr;

// Two texts that find different cells, so every change really changes looks.
void SearchChange(benchmark::State& State) {
  const char* texts[] = {"б", "к"};
  int i = 0;
  for (auto _ : State) {
    Form->EditElement->SetText(texts[i++ % 2]);
    vcltest::PaintAll();
  }
}
BENCHMARK(SearchChange)->Unit(benchmark::kMicrosecond);

// The same without the paint cycle: finding the cells by name, matching their names and
// writing the cells whose result changes.
void SearchChangeWithoutPaint(benchmark::State& State) {
  const char* texts[] = {"б", "к"};
  int i = 0;
  for (auto _ : State) Form->EditElement->SetText(texts[i++ % 2]);
  vcltest::PaintAll();
}
BENCHMARK(SearchChangeWithoutPaint)->Unit(benchmark::kMicrosecond);

// Everything drawn again, as when the window is uncovered: the background, the labels, the
// cells and the buttons.
void FullRepaint(benchmark::State& State) {
  for (auto _ : State) {
    Form->Invalidate();
    for (int i = 0; i < Form->ControlCount(); ++i) Form->Controls(i)->Invalidate();
    vcltest::PaintAll();
  }
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMicrosecond);

void OneCellRepaint(benchmark::State& State) {
  TVyrChemElement* cell = Form->FindElementCell(57);
  for (auto _ : State) {
    cell->Invalidate();
    vcltest::PaintAll();
  }
}
BENCHMARK(OneCellRepaint)->Unit(benchmark::kMicrosecond);

// An arrow key to the keyboard cursor drawn in its new cell: the old cell's mark taken away,
// the new one's drawn, the four labels written.
void KeyCursorMove(benchmark::State& State) {
  const std::uint16_t keys[] = {VK_RIGHT, VK_LEFT};
  int i = 0;
  for (auto _ : State) {
    vcltest::KeyDown(keys[i++ % 2]);
    vcltest::PaintAll();
  }
}
BENCHMARK(KeyCursorMove)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vcltest::Start();
  VyrMMBaseControlInitialize();
  AppTitle = "ПЕЛОРИН";
  AppDir = PELORIN_APPDIR;
  Form = CreateComponent<TFormPTMend>(Application);
  Form->Show();
  vcltest::Activate(Form);
  vcltest::PaintAll();
  for (const std::string& error : vcltest::TakeErrors())
    fprintf(stderr, "error: %s\n", error.c_str());
  benchmark::RunSpecifiedBenchmarks();
  Form->Free();
  ClearArticleDatabaseReferences();
  VyrMMBaseControlFinalize();
  benchmark::Shutdown();
  return 0;
}
