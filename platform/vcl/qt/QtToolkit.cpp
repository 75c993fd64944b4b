// The Qt toolkit as the object the application owns: the loop, windows, widgets and drawing
// of the other sources of this folder, and the desktop's services (watching a descriptor,
// the clipboard, opening an address, the popup menu, printing).

#include "platform/vcl/qt/QtToolkit.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSocketNotifier>
#include <QUrl>

#include "platform/vcl/private/Surface.h"
#include "platform/vcl/qt/QtBackend.h"

namespace qtbackend {
namespace {

// Calls Readable while the descriptor has something to read. The notifier signals again as long as
// data is waiting, so Readable has to consume it. The watch lasts as long as this object.
class QtWatch : public backend::Watch {
 public:
  QtWatch(int Fd, std::function<void()> Readable)
      : FNotifier(new QSocketNotifier(Fd, QSocketNotifier::Read)) {
    QObject::connect(FNotifier, &QSocketNotifier::activated, std::move(Readable));
  }
  ~QtWatch() override {
    // Told to go from inside its own call: the notifier is deleted once that call is over.
    if (FNotifier) {
      // Switched off at once, because deleteLater only acts when control is back in the event loop
      // and Readable must not be called in between.
      FNotifier->setEnabled(false);
      FNotifier->deleteLater();
    }
  }

 private:
  QPointer<QSocketNotifier> FNotifier;
};

// Fills Actions in step with Items, an empty string becoming a separator that still takes a place.
// For "Open", "", "Quit" the third action is Quit, so its index 2 is also its index in Items. The
// caller owns the menu, and the menu owns the actions.
QMenu* MakeMenu(const std::vector<std::string>& Items, std::vector<QAction*>& Actions) {
  auto* menu = new QMenu();
  for (const std::string& item : Items)
    Actions.push_back(item.empty() ? menu->addSeparator()
                                   : menu->addAction(QString::fromStdString(item)));
  return menu;
}

// Turns the chosen action back into its index in the caller's items. A null Chosen, as after a
// menu closed without a choice, matches no entry and gives -1, and so does a separator.
int IndexOf(const std::vector<QAction*>& Actions, const QAction* Chosen) {
  for (std::size_t i = 0; i < Actions.size(); ++i)
    if (Actions[i] == Chosen && !Chosen->isSeparator()) return static_cast<int>(i);
  return -1;
}

// Each page is drawn on a bitmap of the page's size at 96 pixels per inch and goes to the
// printer at that resolution, so that a page prints as it would show.
class QtPrintJob : public backend::PrintJob {
 public:
  explicit QtPrintJob(std::unique_ptr<QPrinter> Printer) : FPrinter(std::move(Printer)) {
    // The paint rectangle is the page without its margins: Letter paper with half-inch margins
    // gives 7.5 by 10 inches, so 720 by 960 pixels. The size is kept at 1 or more so that the
    // bitmap is never empty.
    const QRect page = FPrinter->pageLayout().paintRectPixels(96);
    FPage.SetSize(std::max(1, page.width()), std::max(1, page.height()));
    ClearPage();
  }
  // The last page has no NewPage after it, so it is sent here. Destroying the job is therefore
  // what completes the printing, and a job without a single NewPage still prints one page.
  ~QtPrintJob() override {
    SendPage();
    FPainter.end();
  }
  // Kept apart from the constructor so that a failure can be returned. It must succeed before any
  // page is sent, as SendPage and NewPage rely on the painter being active on the printer.
  bool Begin() { return FPainter.begin(FPrinter.get()); }
  int PageWidth() const override { return FPage.Width(); }
  int PageHeight() const override { return FPage.Height(); }
  TCanvas& Canvas() override { return FPage.Canvas(); }
  void NewPage() override {
    // One bitmap serves for all pages, so the order matters: the finished drawing is sent while
    // the printer is still on its page, and only then is the bitmap wiped for the next.
    SendPage();
    FPrinter->newPage();
    ClearPage();
  }

 private:
  // Paints the whole bitmap white, as paper, so nothing of the previous page shows through. The
  // canvas keeps the solid white brush afterwards.
  void ClearPage() {
    TCanvas& c = FPage.Canvas();
    c.Brush().Style = bsSolid;
    c.Brush().Color = clWhite;
    c.FillRect(Rect(0, 0, FPage.Width(), FPage.Height()));
  }
  void SendPage() {
    if (TPixels* pixels = FPage.Canvas().Surface().Target())
      FPainter.drawImage(QPoint(0, 0), ImageOf(std::as_const(*pixels)));
  }

  // The order of these members matters: they are destroyed from last to first, so the painter goes
  // before the printer it draws on.
  std::unique_ptr<QPrinter> FPrinter;
  QPainter FPainter;
  TBitmap FPage;
};

}  // namespace

// Application-modal, like the error box: the program's other windows wait until it is
// answered.
bool ChoosePrinter(QPrinter& Printer) {
  // The dialog works on the caller's printer directly, so the choices made are found in it
  // afterwards. Without an active window the dialog simply has no parent.
  QPrintDialog dialog(&Printer, QApplication::activeWindow());
  dialog.setWindowModality(Qt::ApplicationModal);
  return dialog.exec() == QDialog::Accepted;
}

namespace {

// Joins the toolkit interface to the free functions of this namespace. The forwards spell out
// qtbackend:: because the members have the same names: unqualified, a call would find the member
// itself instead of the function.
class QtToolkit : public TToolkit {
 public:
  bool Start() override { return qtbackend::Start(); }
  void RunLoop() override { qtbackend::RunLoop(); }
  void QuitLoop() override { qtbackend::QuitLoop(); }
  void ProcessEvents() override { qtbackend::ProcessEvents(); }
  void WaitForEvents() override { qtbackend::WaitForEvents(); }
  void Defer(std::function<void()> Fn) override { qtbackend::Defer(std::move(Fn)); }
  std::unique_ptr<backend::Timer> MakeTimer(bool SingleShot, std::function<void()> Fn) override {
    return qtbackend::MakeTimer(SingleShot, std::move(Fn));
  }
  // The caller holds the watch, and letting go of it ends the calls to Readable.
  std::unique_ptr<backend::Watch> WatchDescriptor(int Fd, std::function<void()> Readable) override {
    return std::make_unique<QtWatch>(Fd, std::move(Readable));
  }
  void SetDesktopNames(const std::string& WindowClass, const std::string& DesktopEntry) override {
    qtbackend::SetDesktopNames(WindowClass, DesktopEntry);
  }
  void LoadIcon(const std::vector<std::string>& FileNames) override {
    qtbackend::LoadIcon(FileNames);
  }
  void ApplyIcon() override { qtbackend::ApplyIcon(); }
  void WarmUpFonts() override { qtbackend::WarmUpFonts(); }
  void WaitForFonts() override { qtbackend::WaitForFonts(); }
  void Finish() override { qtbackend::Finish(); }

  TPoint CursorPos() override { return qtbackend::CursorPos(); }
  TRect ScreenRect() override { return qtbackend::ScreenRect(); }
  double ScreenPixelRatio() override { return qtbackend::ScreenPixelRatio(); }
  void SetOverrideCursor(TCursor Cursor) override { qtbackend::SetOverrideCursor(Cursor); }
  void ShowHint(TPoint Screen, const std::string& Text) override {
    qtbackend::ShowHint(Screen, Text);
  }
  void HideHint() override { qtbackend::HideHint(); }
  void SetClipboardText(const std::string& Text) override {
    if (QClipboard* c = QApplication::clipboard()) c->setText(QString::fromStdString(Text));
  }
  void SetClipboardTextAndHtml(const std::string& Text, const std::string& Html) override {
    QClipboard* c = QApplication::clipboard();
    if (!c) return;
    // Both forms travel in one object, since a second call to the clipboard would replace the
    // first. It is made only after the null check because setMimeData takes ownership, and without
    // a clipboard nobody would free it.
    auto* data = new QMimeData();
    data->setText(QString::fromStdString(Text));
    data->setHtml(QString::fromStdString(Html));
    c->setMimeData(data);
  }
  bool OpenURL(const std::string& URL) override {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(URL)));
  }
  // Blocks until the menu closes and returns the index of the chosen item, or -1 when it is
  // dismissed. exec runs an event loop of its own, so timers and other events are still handled
  // while the caller waits.
  int PopupMenu(TPoint Screen, const std::vector<std::string>& Items) override {
    std::vector<QAction*> actions;
    std::unique_ptr<QMenu> menu(MakeMenu(Items, actions));
    // Heard from the signal rather than exec's answer, which knows only items chosen with the
    // pointer or the keyboard.
    QAction* chosen = nullptr;
    QObject::connect(menu.get(), &QMenu::triggered, [&chosen](QAction* A) { chosen = A; });
    menu->exec(QPoint(Screen.X, Screen.Y));
    return IndexOf(actions, chosen);
  }
  // Returns at once and leaves the menu open. Chosen is called later with the item's index, and
  // not at all when the menu is dismissed.
  void PopupMenu(TPoint Screen, const std::vector<std::string>& Items,
                 std::function<void(int)> Chosen) override {
    // The list must outlive this call, as the handler looks the action up in it later. The
    // handler's copy of the pointer keeps it until the menu is deleted and the connection goes
    // with it.
    auto actions = std::make_shared<std::vector<QAction*>>();
    QMenu* menu = MakeMenu(Items, *actions);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(menu, &QMenu::triggered, [actions, Chosen = std::move(Chosen)](QAction* A) {
      if (const int i = IndexOf(*actions, A); i >= 0) Chosen(i);
    });
    menu->popup(QPoint(Screen.X, Screen.Y));
  }
  // An empty PdfFile prints to the default printer; otherwise the pages go to that PDF file. Null
  // means the printer is not valid or the painter could not start on it, so callers must check
  // before drawing.
  std::unique_ptr<backend::PrintJob> StartPrint(const std::string& PdfFile) override {
    auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    if (!PdfFile.empty()) {
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(QString::fromLocal8Bit(PdfFile.c_str()));
    }
    // Has to match the 96 used for the page's bitmap, so that one bitmap pixel is one printer
    // unit, and has to be set before Begin, since the resolution cannot change once painting has
    // started.
    printer->setResolution(96);
    if (!printer->isValid()) return nullptr;
    auto job = std::make_unique<QtPrintJob>(std::move(printer));
    if (!job->Begin()) return nullptr;
    return job;
  }

  void NotifyAccessible(TControl* Control, TAccessibleEvent Event) override {
    qtbackend::NotifyAccessible(Control, Event);
  }

  void ShowErrorBox(const std::string& Title, const std::string& Message,
                    backend::Window* Owner) override {
    qtbackend::ShowErrorBox(Title, Message, Owner);
  }
  bool ErrorBoxOpen() override { return qtbackend::ErrorBoxOpen(); }
  void RaiseErrorBoxes() override { qtbackend::RaiseErrorBoxes(); }

  // The native widgets' PlaceIn casts the window it is given back to this toolkit's own class, so
  // they must be placed only in windows made here.
  std::unique_ptr<backend::Window> MakeWindow(TForm* Form) override {
    return qtbackend::MakeWindow(Form);
  }
  std::unique_ptr<backend::NativeEdit> MakeEdit(TWinControl* Owner, const std::string& Text,
                                                std::function<void()> Changed) override {
    return qtbackend::MakeEdit(Owner, Text, std::move(Changed));
  }
  std::unique_ptr<backend::NativeButton> MakeButton(TWinControl* Owner,
                                                    std::function<void()> Clicked) override {
    return qtbackend::MakeButton(Owner, std::move(Clicked));
  }

  void FrameRect(const backend::DrawTarget& To, const TRect& R, const TPen& Pen) override {
    qtbackend::FrameRect(To, R, Pen);
  }
  void DrawText(const backend::DrawTarget& To, const TRect& Cut, TPoint At, const TFont& Font,
                const std::string& Text, const TBrush& Back) override {
    qtbackend::DrawText(To, Cut, At, Font, Text, Back);
  }
  void StretchPixels(const backend::DrawTarget& To, const TRect& Dest, const TPixels& Source,
                     const TRect& From) override {
    qtbackend::StretchPixels(To, Dest, Source, From);
  }
  int TextWidth(const TFont& Font, const std::string& Text) override {
    return qtbackend::TextWidth(Font, Text);
  }
  int TextHeight(const TFont& Font) override { return qtbackend::TextHeight(Font); }
  bool DecodeBmp(const unsigned char* Bytes, std::size_t Size, TPixels& Out) override {
    return qtbackend::DecodeBmp(Bytes, Size, Out);
  }
};

}  // namespace
}  // namespace qtbackend

// Only makes the object; Qt itself is started by Start.
std::unique_ptr<TToolkit> MakeQtToolkit() {
  return std::make_unique<qtbackend::QtToolkit>();
}
