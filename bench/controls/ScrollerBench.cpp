// What one step of a thumb drag costs: the track repainted under the thumb, the thumb
// repainted at its new place, and (second case) the paint cycle that follows the move.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "controls/VyrMMScroller.h"
#include "platform/vcl/testing/VclTest.h"

namespace {

namespace fs = std::filesystem;

// A 24-bit strip of one colour; what the thumb shows does not change what it costs.
std::string WriteStrip(const fs::path& Folder, const std::string& Name, int Width, int Height) {
  const int stride = (Width * 3 + 3) / 4 * 4;
  const int size = stride * Height;
  std::string file = "BM";
  auto le = [&file](unsigned Value, int Bytes) {
    for (int i = 0; i < Bytes; ++i) file += static_cast<char>((Value >> (8 * i)) & 0xFF);
  };
  le(54 + size, 4), le(0, 4), le(54, 4), le(40, 4), le(Width, 4), le(Height, 4), le(1, 2),
      le(24, 2);
  le(0, 4), le(size, 4), le(2835, 4), le(2835, 4), le(0, 4), le(0, 4);
  file.append(static_cast<std::size_t>(size), '\x60');
  const fs::path path = Folder / Name;
  std::ofstream(path, std::ios::binary)
      .write(file.data(), static_cast<std::streamsize>(file.size()));
  return path.string();
}

// The article window's scroller, 17 by 457 on a form, with its thumb held by the pointer.
class DragRig {
 public:
  DragRig() {
    Folder = fs::temp_directory_path() / ("pelorin-kit-bench-" + std::to_string(getpid()));
    fs::create_directories(Folder);
    Form = CreateComponent<TForm>(Application);
    Form->SetBounds(0, 0, 640, 480);
    Form->Show();
    vcltest::Activate(Form);
    Scroller = CreateComponent<TVyrMMScroller>(Form);
    Scroller->SetParent(Form);
    Scroller->SetScrollType(true);
    Scroller->SetBounds(622, 22, 17, 457);
    Scroller->SetPictureUpFileName(WriteStrip(Folder, "vup.bmp", 68, 17));
    Scroller->SetPictureDownFileName(WriteStrip(Folder, "vdown.bmp", 68, 17));
    Scroller->SetPictureBegFileName(WriteStrip(Folder, "vbeg.bmp", 68, 30));
    Scroller->SetMax(2000);
    Scroller->SetPos(1000);
    vcltest::PaintAll();
    // Thumb top 213 for Pos 1000 of 2000; held 10 pixels into it.
    vcltest::MoveTo(Scroller, 8, 223);
    vcltest::Press();
  }
  ~DragRig() {
    vcltest::Release();
    Form->Free();
    fs::remove_all(Folder);
  }

  // Alternates one pixel down and one up, so the thumb always moves.
  void Step() {
    Down = !Down;
    vcltest::MoveTo(Scroller, 8, Down ? 224 : 223);
  }

  fs::path Folder;
  TForm* Form = nullptr;
  TVyrMMScroller* Scroller = nullptr;
  bool Down = false;
};

void BM_ThumbDragStep(benchmark::State& State) {
  DragRig rig;
  for (auto _ : State) {
    rig.Step();
    benchmark::DoNotOptimize(rig.Scroller->Pos());
  }
}
BENCHMARK(BM_ThumbDragStep);

void BM_ThumbDragStepWithPaintCycle(benchmark::State& State) {
  DragRig rig;
  for (auto _ : State) {
    rig.Step();
    vcltest::PaintAll();
    benchmark::DoNotOptimize(rig.Scroller->Pos());
  }
}
BENCHMARK(BM_ThumbDragStepWithPaintCycle);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vcltest::Start();
  VyrMMBaseControlInitialize();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  VyrMMBaseControlFinalize();
  return 0;
}
