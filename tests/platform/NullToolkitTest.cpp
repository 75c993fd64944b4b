// The control model on the null toolkit, in a program that links no toolkit at all: forms
// and their release, the clock, the dispatcher and the error report work without a window.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vcl/Clock.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Toolkit.h"
#include "platform/vcl/private/Dispatch.h"

namespace {

// Runs the control layer with no window behind it: forms, their deferred release, timers, pointer
// dispatch and title listeners. The suite's setup switches to the manual clock and sends reported
// errors to this list, and each test starts with the list empty and the dispatcher reset. Probe
// writes the input it receives to the same list, so the order of events and errors can be read
// from one place. With no toolkit to deliver events, the tests call the dispatcher and the clock
// themselves.
std::vector<std::string> Log;

class Probe : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;

 protected:
  void CMMouseEnter(TMessage&) override { Log.push_back("enter"); }
  void CMMouseLeave(TMessage&) override { Log.push_back("leave"); }
  void MouseDown(TMouseButton, TShiftState, int X, int Y) override {
    Log.push_back("down " + std::to_string(X) + "," + std::to_string(Y));
  }
  void MouseUp(TMouseButton, TShiftState, int X, int Y) override {
    Log.push_back("up " + std::to_string(X) + "," + std::to_string(Y));
  }
  // Notes the click before it throws, so the entry stands ahead of that of its error.
  void Click() override {
    Log.push_back("click");
    if (Throws) throw Exception("Нет такого элемента");
  }

 public:
  bool Throws = false;
};

class NullToolkit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Application->Initialize();
    vclclock::SetManual(true);
    Application->OnException = [](TObject*, const std::exception& E) {
      Log.push_back(std::string("error ") + E.what());
    };
  }
  void SetUp() override {
    Log.clear();
    // A new dispatcher holds no capture or hover from the test before.
    Application->ResetInput();
  }
};

TEST_F(NullToolkit, FormsHaveNoWindowAndTheScreenItsDefaultSize) {
  TForm* form = CreateComponent<TForm>(Application);
  form->SetBounds(10, 10, 200, 100);
  form->Show();
  EXPECT_EQ(form->NativeWindow(), nullptr);
  EXPECT_TRUE(form->Showing());
  EXPECT_EQ(Screen->Width(), 1024);
  EXPECT_EQ(Screen->Height(), 768);
  form->Free();
}

TEST_F(NullToolkit, AReleasedFormGoesAtTheNextTurnOfTheLoop) {
  // Compared as a difference, so forms that already exist do not matter.
  const int before = Screen->FormCount();
  TForm* form = CreateComponent<TForm>(Application);
  // Only queues the freeing: the form still counts until ProcessMessages runs, and must not be
  // used after that.
  form->Release();
  EXPECT_EQ(Screen->FormCount(), before + 1);
  Application->ProcessMessages();
  EXPECT_EQ(Screen->FormCount(), before);
}

TEST_F(NullToolkit, TimersRunOnTheManualClock) {
  TTimer* timer = CreateComponent<TTimer>(Application);
  int ticks = 0;
  timer->SetInterval(200);
  timer->SetOnTimer([&](TObject*) { ++ticks; });
  vclclock::Advance(199);
  EXPECT_EQ(ticks, 0);
  // 199 + 401 makes 600 ms, so the ticks due at 200, 400 and 600 all run within this one advance.
  vclclock::Advance(401);
  EXPECT_EQ(ticks, 3);
  timer->Free();
}

TEST_F(NullToolkit, ThePointerIsDispatchedAndAHandlersErrorIsReported) {
  TForm* form = CreateComponent<TForm>(Application);
  form->SetBounds(100, 100, 200, 100);
  Probe* probe = CreateComponent<Probe>(form);
  probe->SetParent(form);
  probe->SetBounds(20, 10, 50, 40);
  probe->Throws = true;
  form->Show();
  const TPoint at = probe->ClientToScreen({5, 6});
  Input().SetFakeCursor(at);
  Input().PointerMoved(at, 0);
  Input().PointerPressed(at, mbLeft, 0);
  Input().PointerReleased(at, mbLeft, 0);
  // Lies outside the form, which starts at (100, 100), so the move does no more than end the
  // hover.
  const TPoint away{10, 10};
  Input().SetFakeCursor(away);
  Input().PointerMoved(away, 0);
  // The click comes out of the release, ahead of "up". Its error is reported between the two, so
  // the release is carried through in spite of it.
  EXPECT_EQ(Log, (std::vector<std::string>{"enter", "down 5,6", "click",
                                           "error Нет такого элемента", "up 5,6", "leave"}));
  form->Free();
}

TEST_F(NullToolkit, TitleListenersAreToldUntilTheyAreRemoved) {
  std::vector<std::string> heard;
  const int first =
      Application->AddTitleListener([&](const std::string& T) { heard.push_back("1 " + T); });
  const int second =
      Application->AddTitleListener([&](const std::string& T) { heard.push_back("2 " + T); });
  Application->SetTitle("ПЕЛОРИН");
  Application->RemoveTitleListener(first);
  Application->SetTitle("Пелорин 2");
  Application->RemoveTitleListener(second);
  // Both listeners are gone by now, so this title adds nothing to heard; the one before reached
  // the second listener alone.
  Application->SetTitle("");
  EXPECT_EQ(heard, (std::vector<std::string>{"1 ПЕЛОРИН", "2 ПЕЛОРИН", "2 Пелорин 2"}));
}

}  // namespace
