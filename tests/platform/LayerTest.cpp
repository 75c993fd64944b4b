// The control tree, input dispatch, painting and form life cycle of the toolkit layer.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <ios>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/AppSettings.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Toolkit.h"
#include "platform/vcl/private/Dispatch.h"
#include "platform/vcl/testing/VclTest.h"
#include "tests/platform/PrintRect.h"

namespace {

// Drives the control layer with simulated pointer, key, paint and clock events and checks what
// controls, forms and error reports do. Probe controls write what reaches them to the vector this
// pointer names, and the Layer fixture sets it for the length of a test. Outside ErrorBoxes,
// raised errors are collected and fetched with TakeErrors; ErrorBoxes takes the collecting handler
// away so that real message boxes open. A modal form or box holds its caller until it closes, so
// the tests post the closing step before they open one.
std::vector<std::string>* Log = nullptr;

// A windowed control that records what reaches it and paints itself in one colour.
class Probe : public TCustomControl {
 public:
  explicit Probe(TComponent* Owner, TColor Fill = clWhite) : TCustomControl(Owner), FFill(Fill) {}
  int Paints = 0;

 protected:
  // One flat colour over the whole client area lets a single pixel tell which control drew there
  // last, and the count tells how often this one was painted.
  void Paint() override {
    ++Paints;
    Canvas().Brush().Color = FFill;
    Canvas().FillRect(ClientRect());
  }
  void CMMouseEnter(TMessage&) override { Note("enter"); }
  void CMMouseLeave(TMessage&) override { Note("leave"); }
  void MouseDown(TMouseButton, TShiftState, int X, int Y) override {
    Note("down " + std::to_string(X) + "," + std::to_string(Y));
  }
  void MouseUp(TMouseButton, TShiftState, int X, int Y) override {
    Note("up " + std::to_string(X) + "," + std::to_string(Y));
  }
  void MouseMove(TShiftState, int X, int Y) override {
    if (Moves) Note("move " + std::to_string(X) + "," + std::to_string(Y));
  }

 public:
  // Off by default, so that tests of enter, leave and buttons need not list the moves in between.
  bool Moves = false;

 private:
  void Note(const std::string& What) {
    // TearDown sets Log to null before it frees the form, so a probe notes nothing while it is
    // being destroyed.
    if (Log) Log->push_back(Name() + " " + What);
  }
  TColor FFill;
};

class TestForm : public TForm {
 public:
  explicit TestForm(TComponent* Owner) : TForm(Owner) {
    // Without a border the client area fills the window, so positions in the form count from its
    // outer corner.
    SetBorderStyle(bsNone);
    SetClientWidth(200);
    SetClientHeight(100);
  }
};

class Layer : public ::testing::Test {
 protected:
  void SetUp() override {
    Log = &log;
    form = CreateComponent<TestForm>(Application);
    form->SetBounds(100, 100, 200, 100);
    // A spans x 10 to 59 and B x 100 to 149, both y 10 to 59, which leaves bare form between and
    // around them.
    a = Add("A", 10, 10, RGB(255, 0, 0));
    b = Add("B", 100, 10, RGB(0, 0, 255));
    form->Show();
    vcltest::Activate(form);
    vcltest::PaintAll();
    // (0, 0) lies outside the form, which starts at (100, 100). The log is emptied after this, so
    // that a test sees just the events it causes.
    vcltest::MoveToScreen({0, 0});
    log.clear();
  }
  void TearDown() override {
    Log = nullptr;
    if (form) form->Free();
    // Errors a test left uncollected are dropped here and do not turn up in the next one.
    vcltest::TakeErrors();
  }
  // The form owns the probe and frees it, so a test must not free it as well.
  Probe* Add(const std::string& Name, int X, int Y, TColor Fill) {
    auto* p = new Probe(form, Fill);
    p->SetName(Name);
    p->SetBounds(X, Y, 50, 50);
    p->SetParent(form);
    return p;
  }

  std::vector<std::string> log;
  TestForm* form = nullptr;
  Probe* a = nullptr;
  Probe* b = nullptr;
};

TEST_F(Layer, EnterAndLeaveFollowThePointerAlsoWhileAButtonIsHeld) {
  vcltest::MoveTo(a, 5, 5);
  vcltest::Press();
  vcltest::MoveTo(a, 60, 5);  // out of A, over the form
  vcltest::MoveTo(a, 20, 5);  // back in
  vcltest::Release();
  vcltest::MoveTo(b, 5, 5);
  vcltest::Press();
  vcltest::MoveTo(b, 80, 5);  // released outside, over the form
  vcltest::Release();
  // The release outside B still goes to B, with an x of 80 that is past its width of 50. No second
  // "B leave" follows, because the pointer had already left while the button was held.
  const std::vector<std::string> expected = {"A enter",   "A down 5,5", "A leave", "A enter",
                                             "A up 20,5", "A leave",    "B enter", "B down 5,5",
                                             "B leave",   "B up 80,5"};
  EXPECT_EQ(log, expected);
}

TEST_F(Layer, ThePressedControlCapturesMovesAndReleaseInItsOwnCoordinates) {
  a->Moves = true;
  b->Moves = true;
  vcltest::MoveTo(a, 5, 5);
  vcltest::Press();
  // B lies 90 to the right of A, so (10, 10) in B is (100, 10) in A, which is what A gets for both
  // the move and the release. B is told of the enter all the same.
  vcltest::MoveTo(b, 10, 10);  // over B, but A holds the pointer
  vcltest::Release();
  vcltest::MoveTo(b, 11, 10);  // free again: B gets its own moves
  // A move is delivered before the enter and leave it causes, as the platform's idle-time
  // tracking does.
  const std::vector<std::string> expected = {"A move 5,5",    "A enter",     "A down 5,5",
                                             "A move 100,10", "A leave",     "B enter",
                                             "A up 100,10",   "B move 11,10"};
  EXPECT_EQ(log, expected);
}

TEST_F(Layer, AFreshDispatcherForgetsTheCaptureAndHoverOfTheOldOne) {
  b->Moves = true;
  vcltest::MoveTo(a, 5, 5);
  vcltest::Press();
  // Makes sure the press did take the capture; otherwise the null checks after the reset would
  // prove nothing.
  ASSERT_EQ(Input().CaptureControl(), a);
  vcltest::ResetInput();
  EXPECT_EQ(Input().CaptureControl(), nullptr);
  EXPECT_EQ(Input().HoverControl(), nullptr);
  log.clear();
  // Nothing is held any more: the move goes to the control under the pointer, which the
  // new dispatcher meets for the first time.
  vcltest::MoveTo(b, 3, 3);
  // No "A leave" comes with the move, since the new dispatcher does not know that the pointer was
  // over A.
  const std::vector<std::string> expected = {"B move 3,3", "B enter"};
  EXPECT_EQ(log, expected);
}

TEST_F(Layer, OnlyTheInvalidatedControlIsRepainted) {
  // SetUp has already painted both, so the counts are compared with their values at this point and
  // not with zero.
  const int before_a = a->Paints, before_b = b->Paints;
  a->Invalidate();
  vcltest::PaintAll();
  EXPECT_EQ(a->Paints, before_a + 1);
  EXPECT_EQ(b->Paints, before_b);
  a->Repaint();  // at once, without a paint cycle
  EXPECT_EQ(a->Paints, before_a + 2);
}

TEST_F(Layer, WindowedSiblingsAreNotClippedOutOfEachOther) {
  // B moved over A's right half; repainting A alone draws over B, as on the platform.
  b->SetBounds(35, 10, 50, 50);
  vcltest::PaintAll();
  // x 40 lies in A (10 to 59) and in B (now 35 to 84). After the full paint B, added later, is on
  // top and the pixel is blue; once A alone is repainted it turns red.
  EXPECT_EQ(vcltest::Pixel(form, 40, 20), RGB(0, 0, 255));
  a->Invalidate();
  vcltest::PaintAll();
  EXPECT_EQ(vcltest::Pixel(form, 40, 20), RGB(255, 0, 0));
}

TEST_F(Layer, GraphicControlsLieUnderWindowedOnes) {
  auto* label = new TLabel(form);
  // With automatic sizing the label would fit itself to its text instead of covering the whole
  // form.
  label->SetAutoSize(false);
  label->SetBounds(0, 0, 200, 100);
  label->SetColor(RGB(0, 255, 0));
  label->SetParent(form);
  form->Invalidate();
  vcltest::PaintAll();
  // The label was added after A and covers its area, yet A still shows: a later place in the order
  // does not lift a graphic control over a windowed one.
  EXPECT_EQ(vcltest::Pixel(form, 20, 20), RGB(255, 0, 0));  // A, above the label
  EXPECT_EQ(vcltest::Pixel(form, 5, 5), RGB(0, 255, 0));    // the label where nothing covers it
}

TEST_F(Layer, AnErrorInAHandlerIsReportedOnceAndTheProgramGoesOn) {
  // The error has to be caught inside the dispatch of the click; if it came out of ClickAt, the
  // test would end there.
  a->OnClick = [](TObject*) { throw Exception("Не удалось"); };
  vcltest::ClickAt(a, 5, 5);
  EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{"Не удалось"});
  vcltest::ClickAt(b, 5, 5);  // input still flows
  EXPECT_EQ(log.back(), "B up 5,5");
}

// The library's own messages are its implementation's English ("std::bad_alloc"): the user
// is told in Russian what went wrong instead, and the program's own errors stay as raised.
TEST(Errors, StandardErrorsReachOnExceptionInRussian) {
  struct Case {
    const char* What;
    // Raises the error anew at each call, as every case is run twice, by two routes.
    std::function<void()> Throw;
    std::string Says;
  };
  const std::string outOfMemory = "Недостаточно памяти для этой операции.";
  const Case cases[] = {
      {"bad_alloc", [] { throw std::bad_alloc(); }, outOfMemory},
      {"bad_array_new_length", [] { throw std::bad_array_new_length(); }, outOfMemory},
      {"a string longer than a string may be",
       [] {
         // Asking for one character more than max_size makes reserve throw std::length_error, so
         // this case shares its message with the length_error one but gets the error from the
         // library itself.
         std::string text;
         text.reserve(text.max_size() + 1);
       },
       "Недостаточно памяти: данные слишком велики для этой операции."},
      {"length_error", [] { throw std::length_error("basic_string::_M_create"); },
       "Недостаточно памяти: данные слишком велики для этой операции."},
      {"filesystem_error",
       [] {
         throw std::filesystem::filesystem_error(
             "cannot open", "/tmp/нет такой",
             std::make_error_code(std::errc::no_such_file_or_directory));
       },
       "Не удается выполнить операцию с файлом «/tmp/нет такой»: нет такого файла или папки."},
      {"a real filesystem call", [] { (void)std::filesystem::file_size("/нет/такого файла"); },
       "Не удается выполнить операцию с файлом «/нет/такого файла»: нет такого файла или папки."},
      {"system_error",
       [] { throw std::system_error(std::make_error_code(std::errc::permission_denied)); },
       "Системная ошибка: отказано в доступе."},
      {"ios_base::failure", [] { throw std::ios_base::failure("basic_ios::clear"); },
       "Ошибка ввода-вывода."},
      {"out_of_range", [] { (void)std::vector<int>().at(3); }, "Внутренняя ошибка программы."},
      {"bad_function_call", [] { std::function<void()>()(); }, "Внутренняя ошибка программы."},
      {"overflow_error", [] { throw std::overflow_error("overflow"); },
       "Ошибка вычисления: результат вне допустимого диапазона."},
      {"runtime_error", [] { throw std::runtime_error("failed"); },
       "Не удалось выполнить операцию."},
      {"a bare value", [] { throw 42; }, "Произошла ошибка неизвестного вида"},
      {"the program's own",
       [] { throw EInvalidGraphic("Недопустимый точечный рисунок: \"x.bmp\""); },
       "Недопустимый точечный рисунок: \"x.bmp\""},
  };
  for (const Case& c : cases) {
    // Through a handler, as users meet them, and straight to HandleException.
    SafeCall(c.Throw);
    EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{c.Says}) << c.What;
    try {
      c.Throw();
    } catch (const std::exception& e) {
      Application->HandleException(e);
    } catch (...) {
      // Reached by a thrown value that is no std::exception, such as the 42 above. There is no
      // object to pass on, so the report falls back to a general text.
      Application->HandleException();
    }
    // Exactly one entry is expected again, which also shows that the first TakeErrors emptied the
    // list.
    EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{c.Says}) << c.What;
  }
}

TEST(Errors, TheProgramsOwnErrorsReachOnExceptionAsTheyWereRaised) {
  // Application is shared by all the tests, so its collecting handler is kept here and put back
  // before the checks.
  const TExceptionEvent collect = Application->OnException;
  const std::exception* seen = nullptr;
  bool invalidGraphic = false;
  Application->OnException = [&](TObject*, const std::exception& E) {
    // The address is kept and later compared with that of raised: the handler must be given the
    // very object, neither a copy nor a translated error. The object outlives the call, so the
    // pointer stays good.
    seen = &E;
    invalidGraphic = dynamic_cast<const EInvalidGraphic*>(&E) != nullptr;
  };
  const EInvalidGraphic raised("Недопустимый точечный рисунок");
  Application->HandleException(raised);
  Application->OnException = collect;
  EXPECT_EQ(seen, &raised);
  EXPECT_TRUE(invalidGraphic);
}

TEST_F(Layer, PointerTrackingGoesOnOverOtherFormsWhileOneIsModal) {
  auto* dialog = CreateComponent<TestForm>(Application);
  dialog->SetBounds(600, 600, 100, 50);
  // ShowModal does not return while the dialog is open. The steps are posted beforehand and run
  // inside its loop, and the Close at their end is what lets the test go on.
  vcltest::Post([&] {
    vcltest::MoveTo(a, 5, 5);  // over the disabled form behind the modal one
    vcltest::Press();          // which takes no input
    vcltest::Release();
    vcltest::MoveTo(b, 5, 5);
    dialog->Close();
  });
  dialog->ShowModal();
  // "A down" and "A up" are absent, because the disabled form drops the press and the release
  // while the tracking of the pointer goes on.
  const std::vector<std::string> expected = {"A enter", "A leave", "B enter"};
  EXPECT_EQ(log, expected);
  dialog->Free();
}

TEST_F(Layer, HitTestCaptionStartsAWindowMoveThatFollowsThePointer) {
  class Draggable : public TestForm {
   public:
    using TestForm::TestForm;

   protected:
    void WMNCHitTest(TMessage& M) override {
      // The inherited handler fills in M.Result first, and only the top 10 pixels are then changed
      // to a caption. The message carries screen coordinates, so they are converted before the
      // comparison.
      TestForm::WMNCHitTest(M);
      const TPoint p = ScreenToClient(LParamToPoint(M.LParam));
      if (p.Y < 10) M.Result = HTCAPTION;
    }
  };
  auto* f = CreateComponent<Draggable>(Application);
  f->SetBounds(300, 300, 200, 100);
  f->Show();
  vcltest::MoveTo(f, 50, 5);
  vcltest::Press();
  vcltest::MoveTo(f, 70, 35);  // the window follows: 20 right, 30 down
  vcltest::Release();
  // The form started at (300, 300): 300 + (70 - 50) is 320 and 300 + (35 - 5) is 330.
  EXPECT_EQ(f->Left(), 320);
  EXPECT_EQ(f->Top(), 330);
  vcltest::MoveTo(f, 50, 50);
  vcltest::Press();
  vcltest::MoveTo(f, 60, 60);
  vcltest::Release();
  EXPECT_EQ(f->Left(), 320);  // a press in the client area moves nothing
  f->Free();
}

TEST(Forms, AnErrorInTheCreationHandlerStillLeavesTheFormCreatedAndShown) {
  class Failing : public TForm {
   public:
    explicit Failing(TComponent* Owner) : TForm(Owner) {
      // The handler is set in the constructor because CreateComponent runs it before it returns;
      // set on the finished form it would come too late.
      OnCreate = [](TObject*) { throw Exception("Ошибка при создании"); };
    }
  };
  auto* f = CreateComponent<Failing>(Application);
  EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{"Ошибка при создании"});
  f->SetBounds(300, 300, 120, 80);
  vcltest::WindowPaints(f);  // starts the count
  f->Show();
  vcltest::ProcessEvents();
  EXPECT_GT(vcltest::WindowPaints(f), 0) << "the window never reached the screen";
  EXPECT_EQ(vcltest::BackBufferRect(f), Rect(0, 0, 120, 80));
  f->Free();
}

// The error box itself, as the program shows it (the tests otherwise collect errors instead).
class ErrorBoxes : public ::testing::Test {
 protected:
  // FSaved starts out empty, so the swap leaves Application without a handler and it shows its
  // box. The same swap in TearDown puts the collecting handler back.
  void SetUp() override { std::swap(FSaved, Application->OnException); }
  void TearDown() override { std::swap(FSaved, Application->OnException); }
  // Returns null when no box is on show, so callers test the result before they touch it. Hidden
  // boxes are passed over.
  static QMessageBox* OpenBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
  }

 private:
  TExceptionEvent FSaved;
};

TEST_F(ErrorBoxes, AFormShownWhileItsCreationErrorIsOnShowAppearsOnceTheBoxIsClosed) {
  struct Seen {
    // Both flags start with the value that fails the test, so a posted step that never ran does
    // not go unnoticed.
    bool BoxOpen = false, WindowShown = true;
    std::string Text, Button;
  };
  // Static because a member function of a local class cannot use the automatic variables of the
  // function around it.
  static Seen seen;
  class Failing : public TForm {
   public:
    explicit Failing(TComponent* Owner) : TForm(Owner) {
      OnCreate = [this](TObject*) {
        // What a second start asks of the running copy while the box is on show.
        vcltest::Post([this] {
          Show();
          BringToFront();
          QMessageBox* box = OpenBox();
          seen.BoxOpen = box != nullptr;
          seen.WindowShown = NativeWindow()->Shown();
          if (box) seen.Text = box->text().toStdString();
          if (box) seen.Button = box->button(QMessageBox::Ok)->text().toStdString();
          if (box) box->accept();
        });
        // This opens the box, whose loop then runs the step posted above, so the post has to come
        // before the throw. CreateComponent returns once that step has accepted the box.
        throw Exception("Ошибка при создании");
      };
    }
  };
  auto* f = CreateComponent<Failing>(Application);
  EXPECT_TRUE(seen.BoxOpen);
  EXPECT_EQ(seen.Text, "Ошибка при создании");
  EXPECT_EQ(seen.Button, "ОК");
  EXPECT_FALSE(seen.WindowShown) << "the window appeared over its creation's error box";
  EXPECT_TRUE(f->Visible());
  EXPECT_TRUE(f->NativeWindow()->Shown()) << "the window did not appear after the box";
  f->Free();
}

TEST_F(ErrorBoxes, AnErrorFromPaintShowsItsBoxOnlyOnceThePaintIsDone) {
  class Failing : public TGraphicControl {
   public:
    using TGraphicControl::TGraphicControl;
    // Off while the form is first shown and again before it is freed, so that only the paint under
    // test throws.
    bool Armed = false;

   protected:
    void Paint() override {
      if (Armed) throw Exception("Ошибка рисования");
    }
  };
  auto* f = CreateComponent<TForm>(Application);
  f->SetBounds(0, 0, 40, 30);
  auto* c = new Failing(f);
  c->SetParent(f);
  c->SetBounds(0, 0, 10, 10);
  f->Show();
  vcltest::ProcessEvents();

  bool painting = false, boxDuringPaint = false;
  std::string text;
  int looks = 0;
  // Posts itself again until it finds the box and gives up after 1000 looks, so a box that never
  // opens fails the test instead of keeping it busy for ever. It is a named std::function because
  // it has to refer to itself.
  std::function<void()> closeTheBox = [&] {
    if (QMessageBox* box = OpenBox()) {
      boxDuringPaint = painting;
      text = box->text().toStdString();
      box->accept();
    } else if (++looks < 1000) {
      vcltest::Post(closeTheBox);
    }
  };
  vcltest::Post(closeTheBox);
  c->Armed = true;
  c->Invalidate();
  // The flag is set just around PaintAll, so closeTheBox can tell from it whether the box's loop
  // ran inside the paint. Being posted before the paint, it would also close a box opened there.
  painting = true;
  vcltest::PaintAll();
  painting = false;
  vcltest::ProcessEvents();
  EXPECT_EQ(text, "Ошибка рисования");
  EXPECT_FALSE(boxDuringPaint) << "the box ran its loop inside the paint";
  c->Armed = false;
  f->Free();
}

TEST_F(ErrorBoxes, RunAndCloseAlsoOnceTheApplicationWasToldToEnd) {
  bool closed = false;
  QCoreApplication::exit(0);  // as Terminate leaves it for the errors of the destruction
  vcltest::Post([&] {
    if (QMessageBox* box = OpenBox()) {
      closed = true;
      box->accept();
    }
  });
  // Returns after the box is closed, which is the work of the step posted above. If the earlier
  // exit kept the box's loop from running, closed would stay false.
  Application->ShowException(Exception("Операция не допускается, если объект закрыт."));
  EXPECT_TRUE(closed);
  EXPECT_EQ(OpenBox(), nullptr);
}

TEST_F(ErrorBoxes, OutOfMemoryShowsARussianBox) {
  std::string text;
  vcltest::Post([&] {
    if (QMessageBox* box = OpenBox()) {
      text = box->text().toStdString();
      box->accept();
    }
  });
  // The translated text is read from the box itself here, not from a collecting handler.
  Application->HandleException(std::bad_alloc());
  EXPECT_EQ(text, "Недостаточно памяти для этой операции.");
  EXPECT_EQ(OpenBox(), nullptr);
}

TEST(Forms, ShowModalReturnsWhenTheFormClosesAndReleaseFreesItAfterTheMessage) {
  auto* owner = CreateComponent<TForm>(Application);
  owner->Show();
  auto* dialog = CreateComponent<TForm>(Application);
  bool destroyed = false;
  dialog->OnDestroy = [&](TObject*) { destroyed = true; };
  bool ownerDisabledMeanwhile = false;
  vcltest::Post([&] {
    // Read inside the modal loop, as the owner is enabled again by the time ShowModal returns.
    ownerDisabledMeanwhile = !owner->Enabled();
    dialog->Close();
  });
  // The form was closed without a result being set, and that counts as mrCancel.
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_TRUE(ownerDisabledMeanwhile);
  EXPECT_TRUE(owner->Enabled());
  // The freeing is only queued here, so dialog is still valid until ProcessEvents and must not be
  // used after it.
  dialog->Release();
  EXPECT_FALSE(destroyed);  // not while the current message is handled
  vcltest::ProcessEvents();
  EXPECT_TRUE(destroyed);
  owner->Free();
}

TEST(Forms, ModalShowingSetsTheDefaultCursorAndPutsTheOldOneBack) {
  auto* dialog = CreateComponent<TForm>(Application);
  Screen->SetCursor(crHourGlass);
  // Starts with the value that fails the check, in case the posted step never runs.
  TCursor during = crHourGlass;
  vcltest::Post([&] {
    during = Screen->Cursor();
    dialog->Close();
  });
  dialog->ShowModal();
  EXPECT_EQ(during, crDefault);
  EXPECT_EQ(Screen->Cursor(), crHourGlass);
  // Screen outlives the test, so the hourglass would otherwise stay for those that follow.
  Screen->SetCursor(crDefault);
  dialog->Free();
}

TEST(Forms, KeyPreviewSeesKeysFirstAndCanSwallowThem) {
  auto* f = CreateComponent<TForm>(Application);
  f->SetBounds(0, 0, 200, 100);
  auto* edit = new TEdit(f);
  edit->SetParent(f);
  f->SetKeyPreview(true);
  std::vector<std::string> seen;
  f->OnKeyDown = [&](TObject*, std::uint16_t& Key, TShiftState) {
    seen.push_back("form " + std::to_string(Key));
    // A key set to 0 goes no further: for Escape only the form's entry appears, while for 65 the
    // form's is followed by the edit's.
    if (Key == 27) Key = 0;
  };
  edit->OnKeyDown = [&](TObject*, std::uint16_t& Key, TShiftState) {
    seen.push_back("edit " + std::to_string(Key));
  };
  edit->OnKeyPress = [&](TObject*, char32_t& Key) {
    if (Key == U'x') Key = 0;     // swallowed
    if (Key == U'a') Key = U'b';  // replaced
  };
  f->Show();
  vcltest::Activate(f);
  edit->SetFocus();
  vcltest::KeyDown(VK_ESCAPE, 0, "\x1b");
  // "a" is replaced by "b", "x" is set to 0 and dropped, and "c" passes, which leaves "bc".
  vcltest::TypeText("axc");
  EXPECT_EQ(edit->Text(), "bc");
  // The checks below index the first three entries, so the test must stop here if there are fewer.
  // Further keys add entries that are not compared.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], "form 27");
  EXPECT_EQ(seen[1], "form 65");
  EXPECT_EQ(seen[2], "edit 65");
  f->Free();
}

TEST(Timers, TickOnTheLayersClock) {
  TTimer timer(nullptr);
  int ticks = 0;
  timer.SetInterval(200);
  timer.SetOnTimer([&](TObject*) { ++ticks; });
  vcltest::AdvanceClock(199);
  EXPECT_EQ(ticks, 0);
  vcltest::AdvanceClock(1);
  EXPECT_EQ(ticks, 1);
  // Another 1000 ms hold five periods of 200, so one long advance runs five ticks and not one: 1 +
  // 5 = 6.
  vcltest::AdvanceClock(1000);
  EXPECT_EQ(ticks, 6);
  timer.SetEnabled(false);
  vcltest::AdvanceClock(1000);
  EXPECT_EQ(ticks, 6);
}

// Every callback the clock runs, a timer's or a deferred call's, reports what it raises and
// leaves the clock going.
TEST(Timers, AnErrorInATickIsReportedAndTheClockGoesOn) {
  TTimer timer(nullptr);
  int timerTicks = 0;
  timer.SetInterval(100);
  timer.SetOnTimer([&](TObject*) {
    if (++timerTicks == 1) throw Exception("Ошибка таймера");
  });
  int repeats = 0;
  // A repeating call goes on until it is cancelled. This one refers to local variables, so Cancel
  // has to come before the test ends.
  const int repeating = vclclock::Schedule(100, true, [&] {
    if (++repeats <= 2) throw std::bad_alloc();
  });
  bool after = false;
  vclclock::Schedule(0, false, [] { throw Exception("Ошибка отложенного вызова"); });
  vclclock::Schedule(0, false, [&] { after = true; });
  // Both deferred calls are due at once and run in this step, the failing one first.
  vcltest::AdvanceClock(0);
  EXPECT_TRUE(after) << "a deferred call after the failing one did not run";
  EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{"Ошибка отложенного вызова"});
  // 300 ms give three ticks at 100 ms each. The timer fails in its first and the repeating call in
  // its first two, which makes three errors, and both still reach a count of 3.
  vcltest::AdvanceClock(300);
  vclclock::Cancel(repeating);
  timer.SetEnabled(false);
  EXPECT_EQ(timerTicks, 3);
  EXPECT_EQ(repeats, 3);
  std::vector<std::string> errors = vcltest::TakeErrors();
  // Sorting makes the comparison independent of which of the two ran first at the same moment.
  std::sort(errors.begin(), errors.end());
  EXPECT_EQ(errors,
            (std::vector<std::string>{"Недостаточно памяти для этой операции.",
                                      "Недостаточно памяти для этой операции.", "Ошибка таймера"}));
}

// The same on the toolkit's own timer, which a raised error would otherwise leave through.
TEST(Timers, AnErrorInATickOfTheRealClockIsReportedAndTheLoopGoesOn) {
  // The real clock is on for this test alone and is switched off again before the checks, as the
  // other timer tests advance the clock by hand.
  vclclock::SetManual(false);
  bool after = false;
  vclclock::Schedule(0, false, [] { throw Exception("Ошибка отложенного вызова"); });
  vclclock::Schedule(1, false, [&] { after = true; });
  // The limit of 5000 turns makes a clock that stopped after the error fail the test instead of
  // hanging it.
  for (int turns = 0; !after && turns < 5000; ++turns) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  vclclock::SetManual(true);
  EXPECT_TRUE(after);
  EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{"Ошибка отложенного вызова"});
}

TEST(Components, OwnersFreeWhatTheyOwnAndFindItByName) {
  struct Counted : TComponent {
    Counted(TComponent* Owner, int* Alive) : TComponent(Owner), FAlive(Alive) { ++*FAlive; }
    ~Counted() override { --*FAlive; }
    int* FAlive;
  };
  int alive = 0;
  auto* owner = new TComponent(nullptr);
  auto* child = new Counted(owner, &alive);
  child->SetName("VyrChemElement26");
  new Counted(child, &alive);  // owned in turn by the child
  new Counted(owner, &alive);
  EXPECT_EQ(owner->FindComponent("vyrchemelement26"), child);
  // The search ignores case but wants the whole name, so the beginning of "VyrChemElement26" finds
  // nothing.
  EXPECT_EQ(owner->FindComponent("VyrChemElement2"), nullptr);
  // Takes the component the child owns along with it: 3 - 2 = 1 is left. The child also leaves its
  // owner's list, so the owner does not free it a second time.
  child->Free();
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(owner->ComponentCount(), 1);
  owner->Free();
  EXPECT_EQ(alive, 0);
}

TEST(SharedSettings, AppDirIsTheExecutablesFolderWithItsSeparator) {
  EXPECT_EQ(FolderOf("/opt/pelorin/Pelorin"), "/opt/pelorin/");
  // For a program in the root folder the result is the separator alone and not an empty text.
  EXPECT_EQ(FolderOf("/Pelorin"), "/");
  InitSharedSettings("/usr/lib/pelorin/Pelorin");
  // AppDir is a global, so the value set here remains after the test.
  EXPECT_EQ(AppDir, "/usr/lib/pelorin/");
  EXPECT_EQ(AppTitle, "ПЕЛОРИН");
  EXPECT_EQ(ScrollerBorderColor, RGB(255, 255, 255));
  EXPECT_EQ(ScrollerBodyColor, RGB(255, 255, 255));
}

}  // namespace

// The interface is Russian on any desktop: Qt's own menu of the edit box too.
TEST(QtTexts, TheEditBoxMenuIsRussian) {
  QLineEdit edit;
  // The caller owns the menu Qt returns. It is declared after the edit box and so destroyed before
  // it.
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QStringList texts;
  // An entry such as "&Копировать" followed by a tab and its shortcut is cut down to "Копировать",
  // so the comparison does not depend on either.
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) texts << a->text().remove('&').section('\t', 0, 0);
  EXPECT_TRUE(texts.contains(QStringLiteral("Копировать"))) << texts.join(", ").toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("Вставить"))) << texts.join(", ").toStdString();
}
