// The host's hold on the engine: no context menu, F5 and Esc to the window that holds the
// view, the event sink on the page window, and the handler's class factory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QFileInfo>
#include <QPrintDialog>

#include "ViewForm.h"
#include "platform/vcl/testing/VclTest.h"
#include "platform/web/WebEngine.h"
#include "platform/winapi/Windows.h"

namespace {

constexpr std::uint16_t kF5 = VK_F5;

// Records in Menus the item list of each context menu the engine offers during a test. The hook
// captures this fixture, so it is cleared in TearDown, before the form is freed, and cannot be
// called once the test object is gone.
class HostGlue : public webviewtest::WebView {
 protected:
  void SetUp() override {
    WebView::SetUp();
    Menus.clear();
    WebEngine::ContextMenuHook() = [this](const std::vector<std::string>& Items) {
      Menus.push_back(Items);
    };
  }
  void TearDown() override {
    WebEngine::ContextMenuHook() = nullptr;
    WebView::TearDown();
  }
  // A page whose body shows its colour at the top-left corner.
  std::string ColouredPage(const std::string& Colour) {
    // At 2000 px the block is far taller than the 440 px view, which gives the key tests room to
    // scroll.
    return webtest::Page("<div style=\"height:2000px;background:" + Colour + "\"></div>");
  }
  void LoadInView(const std::string& Path) {
    View->SetHTMLFileName(Path);
    // 200 ms covers the turn that completes the load and the view's ready tick 100 ms later. The
    // view is then enabled and focused so that a test's keys go to it; enabling comes first
    // because a disabled control cannot take the focus.
    Run(200);
    View->SetEnabled(true);
    View->SetFocus();
  }
  std::vector<std::vector<std::string>> Menus;
};

TEST_F(HostGlue, RightClickShowsNoMenuOnceTheHandlerIsInstalled) {
  LoadInView(webtest::WritePage("menu.html", ColouredPage("rgb(0,0,255)")));
  vcltest::MoveTo(View, 50, 50);
  vcltest::Press(mbRight);
  vcltest::Release(mbRight);
  EXPECT_TRUE(Menus.empty());
}

// A bare TWebBrowser shows what the engine does by itself, so the empty menu list and the
// unchanged page in the other tests can be put down to the handler.
TEST_F(HostGlue, WithoutTheHandlerTheEngineOffersItsOwnMenuAndKeys) {
  auto* plain = CreateComponent<TWebBrowser>(Form);
  plain->SetParent(Form);
  plain->SetBounds(7, 32, 400, 300);
  const std::string path = webtest::WritePage("plain.html", ColouredPage("rgb(0,0,255)"));
  plain->Navigate(path);
  Run(10);
  vcltest::MoveTo(plain, 50, 50);
  vcltest::Press(mbRight);
  vcltest::Release(mbRight);
  EXPECT_EQ(Menus,
            (std::vector<std::vector<std::string>>{{"Копировать", "Выделить всё", "Печать"}}));
  // F5 is the engine's: the page is read again from its changed file.
  plain->SetFocus();
  // The file turns red on disk while the loaded page is still blue, so a red pixel after F5 can
  // only come from a fresh read.
  webtest::WritePage("plain.html", ColouredPage("rgb(255,0,0)"));
  vcltest::KeyDown(kF5);
  vcltest::PaintAll();
  EXPECT_EQ(vcltest::PixelOf(plain, 20, 20), RGB(255, 0, 0));
  EXPECT_TRUE(Form->Keys.empty());
}

// One KeyDown call sends both the press and the release, hence two entries. The file is changed to
// red before the key, and the pixel staying blue shows that the engine did not reload.
TEST_F(HostGlue, F5GoesToTheWindowDownAndUpAndDoesNotReload) {
  const std::string path = webtest::WritePage("f5.html", ColouredPage("rgb(0,0,255)"));
  LoadInView(path);
  webtest::WritePage("f5.html", ColouredPage("rgb(255,0,0)"));
  vcltest::KeyDown(kF5);
  EXPECT_EQ(Form->Keys, (std::vector<std::string>{"down 116", "up 116"}));
  vcltest::PaintAll();
  EXPECT_EQ(vcltest::PixelOf(View, 20, 20), RGB(0, 0, 255));
}

TEST_F(HostGlue, EscReachesTheWindowAndOtherKeysTheEngine) {
  LoadInView(webtest::WritePage("esc.html", ColouredPage("rgb(0,0,255)")));
  vcltest::KeyDown(VK_ESCAPE);
  EXPECT_EQ(Form->Keys, (std::vector<std::string>{"down 27", "up 27"}));
  Form->Keys.clear();
  vcltest::KeyDown(VK_NEXT);
  EXPECT_EQ(ScrollTop(), 400);
  // Alt held: a system key, which the handler leaves to the engine.
  vcltest::KeyDown(VK_UP, ssAlt);
  // One arrow step is 40 px: 400 - 40 = 360, so the key did reach the page.
  EXPECT_EQ(ScrollTop(), 360);
  vcltest::KeyDown(kF5, ssAlt);
  EXPECT_TRUE(Form->Keys.empty());
}

// Calls the handler directly with messages addressed to the innermost control. The climb goes
// inner, panel, form, and only the form may get the key: the panel has a key-down handler of its
// own that has to stay silent.
TEST_F(HostGlue, KeysWalkUpThroughInnerWindowsToTheForm) {
  auto* panel = CreateComponent<TCustomControl>(Form);
  panel->SetParent(Form);
  panel->SetBounds(0, 0, 500, 400);
  auto* inner = CreateComponent<TCustomControl>(Form);
  inner->SetParent(panel);
  inner->SetBounds(0, 0, 500, 400);
  std::vector<std::string> panelKeys;
  panel->OnKeyDown = [&](TObject*, std::uint16_t& Key, TShiftState) {
    panelKeys.push_back(std::to_string(Key));
  };
  TDocHostUIHandler handler;
  const TMsg down{HandleOf(inner), WM_KEYDOWN, 27, 1};
  EXPECT_EQ(handler.TranslateAccelerator(&down, nullptr, 0), S_OK);
  const TMsg up{HandleOf(inner), WM_KEYUP, 116, 1};
  EXPECT_EQ(handler.TranslateAccelerator(&up, nullptr, 0), S_OK);
  EXPECT_EQ(Form->Keys, (std::vector<std::string>{"down 27", "up 116"}));
  EXPECT_TRUE(panelKeys.empty());
}

// S_OK tells the engine the key is dealt with, E_NOTIMPL leaves the key to it. 116 and 27 are
// claimed on plain key-down and key-up even where no form can receive them, as with the lone
// control or a null window. 117, 13 and the system-key messages are left to the engine, and so is
// a null message pointer.
TEST_F(HostGlue, TranslateAcceleratorTable) {
  TDocHostUIHandler handler;
  auto* lone = CreateComponent<TCustomControl>(nullptr);  // in no form at all
  struct Case {
    HWND Window;
    unsigned Message;
    std::uintptr_t Key;
    HRESULT Result;
    std::vector<std::string> Keys;
  };
  const HWND inForm = HandleOf(View);
  const std::vector<Case> cases = {
      {inForm, WM_KEYDOWN, 116, S_OK, {"down 116"}}, {inForm, WM_KEYUP, 27, S_OK, {"up 27"}},
      {inForm, WM_SYSKEYDOWN, 116, E_NOTIMPL, {}},   {inForm, WM_SYSKEYUP, 27, E_NOTIMPL, {}},
      {inForm, WM_KEYDOWN, 117, E_NOTIMPL, {}},      {inForm, WM_KEYDOWN, 13, E_NOTIMPL, {}},
      {HandleOf(lone), WM_KEYDOWN, 116, S_OK, {}},   {HandleOf(lone), WM_KEYUP, 27, S_OK, {}},
      {nullptr, WM_KEYDOWN, 27, S_OK, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Message) + " " + std::to_string(c.Key));
    Form->Keys.clear();
    const TMsg msg{c.Window, c.Message, c.Key, 1};
    EXPECT_EQ(handler.TranslateAccelerator(&msg, nullptr, 0), c.Result);
    EXPECT_EQ(Form->Keys, c.Keys);
  }
  EXPECT_EQ(handler.TranslateAccelerator(nullptr, nullptr, 0), E_NOTIMPL);
  // Made without an owner, so no other component frees it.
  lone->Free();
}

// Every page the view loads holds the view's one handler and lets go of it when the next page
// replaces it; the handler must count none of that, or the first page gone would free it
// under the view.
TEST_F(HostGlue, TheHandlerOutlivesEveryPageThatHeldIt) {
  // Three pages mean two replacements, so a handler that counted references would already have
  // been released by two pages at the last checks.
  const std::vector<std::string> colours = {"rgb(0,0,255)", "rgb(0,255,0)", "rgb(255,0,0)"};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    SCOPED_TRACE(colours[i]);
    LoadInView(webtest::WritePage("page" + std::to_string(i) + ".html", ColouredPage(colours[i])));
    vcltest::MoveTo(View, 50, 50);
    vcltest::Press(mbRight);
    vcltest::Release(mbRight);
    EXPECT_TRUE(Menus.empty());
    Form->Keys.clear();
    vcltest::KeyDown(kF5);
    EXPECT_EQ(Form->Keys, (std::vector<std::string>{"down 116", "up 116"}));
  }
  // The same rule on a local variable: the smart pointer releases the handler at the end of its
  // block, and if that destroyed the object, the call below would use a dead one.
  TDocHostUIHandler handler;
  { TComPtr<IDocHostUIHandler> heldByAPage(&handler); }
  const TMsg esc{HandleOf(View), WM_KEYDOWN, 27, 1};
  Form->Keys.clear();
  EXPECT_EQ(handler.TranslateAccelerator(&esc, nullptr, 0), S_OK);
  EXPECT_EQ(Form->Keys, std::vector<std::string>{"down 27"});
}

TEST_F(HostGlue, FactoryIsRegisteredWithTheClassIdAndNames) {
  TComObjectFactory* f = ComServer().FactoryOfID(CLASS_DocHostUIHandler);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(GUIDToString(f->ClassID()), "{3F2BBC05-40DF-11D2-9455-00104BC936FF}");
  EXPECT_EQ(f->ClassName(), "DocHostUIHandler");
  EXPECT_EQ(f->Description(), "Implements DocHostUIHandler");
  EXPECT_EQ(f->Instancing(), ciMultiInstance);
  EXPECT_EQ(f->ThreadingModel(), tmSingle);
  // Lookup by class id and lookup by C++ type have to end at the same factory object.
  EXPECT_EQ(ComServer().FactoryOfClass(typeid(TDocHostUIHandler)), f);
}

// Takes the registration away and puts it back within the test. Without it, making a handler fails
// with the class-not-registered code, and making a view fails too.
TEST_F(HostGlue, HandlerAndViewCannotBeMadeBeforeTheFactoryIsRegistered) {
  IEDocHostUIHandlerFinalize();
  try {
    TDocHostUIHandler handler;
    ADD_FAILURE() << "made without its factory";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), REGDB_E_CLASSNOTREG);
  }
  EXPECT_THROW(CreateComponent<TSTDWebBrowser>(Form), EOleSysError);
  // Must be restored before the test ends: the fixture makes a TSTDWebBrowser in SetUp, which
  // would throw for the tests that follow.
  IEDocHostUIHandlerInitialize();
  EXPECT_NO_THROW(TDocHostUIHandler());
}

// OLE is initialised per thread, so a new thread starts without it. The error is caught inside the
// thread, since an exception leaving a thread's function ends the program, and join comes before
// code is read. code starts as S_OK, so a constructor that did not throw fails the check.
TEST_F(HostGlue, ABrowserCannotBeMadeOnAThreadWithoutOle) {
  HRESULT code = S_OK;
  std::thread([&] {
    try {
      TWebBrowser browser(nullptr);
    } catch (const EOleSysError& e) {
      code = e.ErrorCode();
    }
  }).join();
  EXPECT_EQ(code, CO_E_NOTINITIALIZED);
}

class Sink : public HostGlue {
 protected:
  // Needs a loaded page, as Document() is null before one. Document() hands over a reference,
  // which Attach takes without adding another.
  TComPtr<IHTMLWindow2> PageWindow() {
    TComPtr<IDispatch> doc = TComPtr<IDispatch>::Attach(View->Document());
    TComPtr<IHTMLWindow2> window;
    EXPECT_EQ(Supports<IHTMLDocument2>(doc.Get())->get_parentWindow(window.Put()), S_OK);
    return window;
  }
};

TEST_F(Sink, PrintingRaisesBeforeAndAfterPrintInOrder) {
  LoadInView(webtest::WritePage("print.html", ColouredPage("rgb(0,0,255)")));
  std::vector<std::string> events;
  View->OnWindowBeforePrint = [&](TObject* Sender) {
    EXPECT_EQ(Sender, View);
    events.push_back("before");
  };
  View->OnWindowAfterPrint = [&](TObject* Sender) {
    EXPECT_EQ(Sender, View);
    events.push_back("after");
  };
  const std::string pdf = webtest::PageFolder() + "печать.pdf";
  // With this variable set, printing goes to the named file and no dialog opens. It is unset
  // straight after each print because the dialog test requires it to be absent.
  setenv("PELORIN_PRINT_PDF", pdf.c_str(), 1);
  vcltest::KeyDown('P', ssCtrl);
  unsetenv("PELORIN_PRINT_PDF");
  EXPECT_EQ(events, (std::vector<std::string>{"before", "after"}));
  // QFileInfo reports size 0 for a file that does not exist, so this covers both a missing and an
  // empty result.
  EXPECT_GT(QFileInfo(QString::fromStdString(pdf)).size(), 0);
  events.clear();
  setenv("PELORIN_PRINT_PDF", pdf.c_str(), 1);
  EXPECT_EQ(PageWindow()->print(), S_OK);
  unsetenv("PELORIN_PRINT_PDF");
  EXPECT_EQ(events, (std::vector<std::string>{"before", "after"}));
}

// Without a file named for it, printing asks the user in the desktop's print dialog, modal
// over the program; a cancel ends the printing there.
TEST_F(Sink, PrintingAsksInThePrintDialogAndACancelEndsIt) {
  LoadInView(webtest::WritePage("dialog.html", ColouredPage("rgb(0,0,255)")));
  auto events = std::make_shared<std::vector<std::string>>();
  View->OnWindowBeforePrint = [events](TObject*) { events->push_back("before"); };
  View->OnWindowAfterPrint = [events](TObject*) { events->push_back("after"); };
  ASSERT_EQ(std::getenv("PELORIN_PRINT_PDF"), nullptr);
  struct Answer {
    bool Done = false, Modal = false;
    std::function<void()> Step;
  };
  auto answer = std::make_shared<Answer>();
  // Looks for the print dialog and posts itself again until there is one, then cancels it. It
  // holds Answer weakly because Answer owns this function; a strong pointer would form a cycle and
  // neither would be freed.
  answer->Step = [events, weak = std::weak_ptr<Answer>(answer)] {
    const auto a = weak.lock();
    if (!a || a->Done) return;
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      vcltest::Post(a->Step);
      return;
    }
    a->Done = true;
    a->Modal = dialog->isModal();
    events->push_back("dialog");
    dialog->reject();
  };
  // Posted before the key, because KeyDown does not return while the modal dialog is open; the
  // step has to run inside the dialog's event loop.
  vcltest::Post(answer->Step);
  vcltest::KeyDown('P', ssCtrl);
  EXPECT_TRUE(answer->Done) << "no print dialog";
  // Ends the reposting if no dialog ever came: a step still queued sees Done and returns.
  answer->Done = true;
  EXPECT_TRUE(answer->Modal);
  EXPECT_EQ(*events, (std::vector<std::string>{"before", "dialog", "after"}));
  EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{});
  View->OnWindowBeforePrint = nullptr;
  View->OnWindowAfterPrint = nullptr;
}

// A second sink listens to the same page window alongside the view's own. Its handler records the
// id before throwing, so the id list and the reported error can both be checked. After Disconnect
// another scroll adds nothing, and the list stays at one entry.
TEST_F(Sink, OtherWindowEventsReachOnInvokeAndAreAnsweredOk) {
  LoadInView(webtest::WritePage("events.html", ColouredPage("rgb(0,0,255)")));
  auto* sink = CreateComponent<TEventSink>(nullptr);
  std::vector<int> ids;
  sink->OnInvoke = [&](TObject* Sender, int DispID, const TGUID&, int, std::uint16_t, TDispParams&,
                       void*, void*, void*) {
    EXPECT_EQ(Sender, sink);
    ids.push_back(DispID);
    throw Exception("Ошибка обработчика события");
  };
  TComPtr<IHTMLWindow2> window = PageWindow();
  sink->Connect(window.Get(), DIID_HTMLWindowEvents2);
  EXPECT_NE(sink->Connection(), 0);
  vcltest::KeyDown(VK_DOWN);
  EXPECT_EQ(ids, std::vector<int>{DISPID_HTMLWINDOWEVENTS2_ONSCROLL});
  sink->Disconnect();
  EXPECT_EQ(sink->Connection(), 0);
  vcltest::KeyDown(VK_DOWN);
  EXPECT_EQ(ids.size(), 1u);
  sink->Free();
  // The handler's error is reported once; the view's own sink ignores the scroll, as every
  // event but the two print events, and reports nothing.
  EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{"Ошибка обработчика события"});
}

// Id 7 makes the handler throw and 1003 does not; both get S_OK, which gives two calls but one
// reported error. AddRef and Release answer -1 because nothing is counted, so the sink lives
// exactly as long as its variable here.
TEST_F(Sink, InvokeAlwaysAnswersOkAndCountsNoReferences) {
  TEventSink owner(nullptr);
  int calls = 0;
  owner.OnInvoke = [&](TObject*, int DispID, const TGUID&, int, std::uint16_t, TDispParams&, void*,
                       void*, void*) {
    ++calls;
    if (DispID == 7) throw Exception("Ошибка обработчика");
  };
  TAbstractEventSink sink(&owner);
  TDispParams params;
  EXPECT_EQ(sink.Invoke(7, TGUID{}, 0, DISPATCH_METHOD, params, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(sink.Invoke(1003, TGUID{}, 0, DISPATCH_METHOD, params, nullptr, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{"Ошибка обработчика"});
  EXPECT_EQ(sink.AddRef(), -1);
  EXPECT_EQ(sink.Release(), -1);
  int count = -1;
  EXPECT_EQ(sink.GetTypeInfoCount(count), S_OK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(sink.GetTypeInfo(0, 0, nullptr), E_NOTIMPL);
  EXPECT_EQ(sink.GetIDsOfNames(TGUID{}, {"onload"}, 0, nullptr), E_NOTIMPL);
  void* p = nullptr;
  // The same request is refused here and granted after Connect, because the sink answers for the
  // event interface it is connected to.
  EXPECT_EQ(sink.QueryInterface(DIID_HTMLWindowEvents2, &p), E_NOINTERFACE);
  LoadInView(webtest::WritePage("invoke.html", ColouredPage("rgb(0,0,255)")));
  TComPtr<IHTMLWindow2> window = PageWindow();
  sink.Connect(window.Get(), DIID_HTMLWindowEvents2);
  EXPECT_NE(sink.Connection(), 0);
  // Once connected it answers for the event interface too, with its IDispatch.
  EXPECT_EQ(sink.QueryInterface(DIID_HTMLWindowEvents2, &p), S_OK);
  EXPECT_EQ(p, static_cast<IDispatch*>(&sink));
  EXPECT_EQ(sink.QueryInterface(IHTMLDocument2::IID, &p), E_NOINTERFACE);
  sink.Disconnect();
  EXPECT_EQ(sink.Connection(), 0);
  EXPECT_EQ(sink.Source(), nullptr);
}

// Whatever a handler raises stays out of the engine, which is answered S_OK, and is reported
// as every handler's error is.
TEST_F(Sink, AHandlersErrorIsReportedAndNeverReachesTheSource) {
  // The rows go from the program's own exception class to a standard one and to an int, which no
  // catch of a class type would stop. What labels a failure, and Reported is the single message
  // expected for the row.
  struct Case {
    const char* What;
    std::function<void()> Throw;
    std::string Reported;
  };
  const Case cases[] = {
      {"the program's own", [] { throw Exception("Ошибка обработчика"); }, "Ошибка обработчика"},
      {"out of memory", [] { throw std::bad_alloc(); }, "Недостаточно памяти для этой операции."},
      {"a bare value", [] { throw 42; }, "Произошла ошибка неизвестного вида"},
  };
  for (const Case& c : cases) {
    TEventSink owner(nullptr);
    owner.OnInvoke = [&](TObject*, int, const TGUID&, int, std::uint16_t, TDispParams&, void*,
                         void*, void*) { c.Throw(); };
    TAbstractEventSink sink(&owner);
    TDispParams params;
    EXPECT_EQ(sink.Invoke(1003, TGUID{}, 0, DISPATCH_METHOD, params, nullptr, nullptr, nullptr),
              S_OK)
        << c.What;
    EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{c.Reported}) << c.What;
  }
}

// Each Connect that finds no connection point leaves Connection at 0 and raises nothing.
// Disconnect is called in between although nothing is connected, so it has to accept that state.
TEST_F(Sink, ConnectToASourceWithoutThePointLeavesTheSinkUnconnected) {
  LoadInView(webtest::WritePage("noconn.html", ColouredPage("rgb(0,0,255)")));
  TEventSink sink(nullptr);
  // A page window has no point for another interface.
  sink.Connect(PageWindow().Get(), IHTMLDocument2::IID);
  EXPECT_EQ(sink.Connection(), 0);
  sink.Disconnect();
  // A document is no connection-point container at all.
  TComPtr<IDispatch> doc = TComPtr<IDispatch>::Attach(View->Document());
  sink.Connect(doc.Get(), DIID_HTMLWindowEvents2);
  EXPECT_EQ(sink.Connection(), 0);
  sink.Disconnect();
  sink.Connect(nullptr, DIID_HTMLWindowEvents2);
  EXPECT_EQ(sink.Connection(), 0);
}

}  // namespace
