// What the window shows after a change of the search text: every device pixel as a repaint of
// the whole window draws it, whichever cells the change repainted.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "platform/vcl/testing/VclTest.h"

namespace mainwindowtest {
namespace {

std::vector<TColor> DevicePixels(TForm* Form) {
  const TRect r = vcltest::BackBufferDeviceRect(Form);
  std::vector<TColor> out;
  out.reserve(static_cast<std::size_t>(r.Width()) * static_cast<std::size_t>(r.Height()));
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) out.push_back(vcltest::DevicePixel(Form, x, y));
  return out;
}

// The first differing device pixel, as "x,y", or "" if the two are the same.
std::string FirstDifference(TForm* Form, const std::vector<TColor>& A,
                            const std::vector<TColor>& B) {
  if (A.size() != B.size()) return "size";
  const int width = vcltest::BackBufferDeviceRect(Form).Width();
  for (std::size_t i = 0; i < A.size(); ++i)
    if (A[i] != B[i])
      return std::to_string(static_cast<int>(i) % width) + "," +
             std::to_string(static_cast<int>(i) / width);
  return "";
}

void RepaintEverything(TForm* Form) {
  Form->Invalidate();
  for (int i = 0; i < Form->ControlCount(); ++i) Form->Controls(i)->Invalidate();
  vcltest::PaintAll();
}

// Each step changes the text, or what lights the cells besides it, and the window is painted
// as it would be; then it must look as it does drawn afresh.
TEST_F(MainWindow, ASearchChangeLeavesTheWindowAsAFullRepaintDrawsIt) {
  const struct {
    const char* What;
    std::function<void()> Step;
  } steps[] = {
      {"б", [&] { Form->EditElement->SetText("б"); }},
      {"бо", [&] { Form->EditElement->SetText("бо"); }},
      {"бо again", [&] { Form->EditElement->SetText("бо "); }},
      {"pointer on 35", [&] { vcltest::MoveTo(Cell(35), 10, 10); }},
      {"к under the pointer", [&] { Form->EditElement->SetText("к"); }},
      {"pointer on the d button", [&] { vcltest::MoveTo(Form->MMIB_DElem, 5, 5); }},
      {"лантан under the d button", [&] { Form->EditElement->SetText("лантан"); }},
      {"кал under the d button", [&] { Form->EditElement->SetText("кал"); }},
      {"pointer away", [&] { vcltest::MoveTo(Form, 5, 590); }},
      {"empty", [&] { Form->EditElement->SetText(""); }},
  };
  for (const auto& s : steps) {
    s.Step();
    vcltest::PaintAll();
    const std::vector<TColor> shown = DevicePixels(Form);
    RepaintEverything(Form);
    EXPECT_EQ(FirstDifference(Form, shown, DevicePixels(Form)), "") << "after " << s.What;
  }
}

}  // namespace
}  // namespace mainwindowtest
