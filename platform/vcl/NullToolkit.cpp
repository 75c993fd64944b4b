// The toolkit without windows, which the application has until it is given another: the
// control model, the dispatcher and the clock run on it as they do on screen, so that they
// can be tested, or used by a program, with no toolkit library linked.

#include <cstdio>
#include <deque>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Toolkit.h"

namespace {

class NullTimer : public backend::Timer {
 public:
  void Start(int) override { FActive = true; }
  void Stop() override { FActive = false; }
  bool Active() const override { return FActive; }

 private:
  bool FActive = false;
};

class NullWatch : public backend::Watch {};

class NullToolkit : public TToolkit {
 public:
  bool Start() override { return false; }
  void RunLoop() override {
    FQuit = false;
    while (!FQuit && !FDeferred.empty()) ProcessEvents();
  }
  void QuitLoop() override { FQuit = true; }
  void ProcessEvents() override {
    // What the calls defer in turn waits for the next turn, as in a toolkit's loop.
    std::deque<std::function<void()>> now;
    now.swap(FDeferred);
    for (auto& fn : now) fn();
  }
  void WaitForEvents() override { ProcessEvents(); }
  void Defer(std::function<void()> Fn) override { FDeferred.push_back(std::move(Fn)); }
  std::unique_ptr<backend::Timer> MakeTimer(bool, std::function<void()>) override {
    return std::make_unique<NullTimer>();
  }
  std::unique_ptr<backend::Watch> WatchDescriptor(int, std::function<void()>) override {
    return std::make_unique<NullWatch>();
  }
  void SetDesktopNames(const std::string&, const std::string&) override {}
  void LoadIcon(const std::vector<std::string>&) override {}
  void ApplyIcon() override {}
  void WarmUpFonts() override {}
  void WaitForFonts() override {}
  void Finish() override {}

  TPoint CursorPos() override { return {0, 0}; }
  TRect ScreenRect() override { return Rect(0, 0, 1024, 768); }
  double ScreenPixelRatio() override { return 1; }
  void SetOverrideCursor(TCursor) override {}
  void ShowHint(TPoint, const std::string&) override {}
  void HideHint() override {}
  void SetClipboardText(const std::string&) override {}
  void SetClipboardTextAndHtml(const std::string&, const std::string&) override {}
  bool OpenURL(const std::string&) override { return false; }
  int PopupMenu(TPoint, const std::vector<std::string>&) override { return -1; }
  void PopupMenu(TPoint, const std::vector<std::string>&, std::function<void(int)>) override {}
  std::unique_ptr<backend::PrintJob> StartPrint(const std::string&) override { return nullptr; }
  void NotifyAccessible(TControl*, TAccessibleEvent) override {}

  // With no box to show, the error goes where a program without windows reports it.
  void ShowErrorBox(const std::string& Title, const std::string& Message,
                    backend::Window*) override {
    std::fprintf(stderr, "%s: %s\n", Title.c_str(), Message.c_str());
  }
  bool ErrorBoxOpen() override { return false; }
  void RaiseErrorBoxes() override {}

  std::unique_ptr<backend::Window> MakeWindow(TForm*) override { return nullptr; }
  std::unique_ptr<backend::NativeEdit> MakeEdit(TWinControl*, const std::string&,
                                                std::function<void()>) override {
    return nullptr;
  }
  std::unique_ptr<backend::NativeButton> MakeButton(TWinControl*, std::function<void()>) override {
    return nullptr;
  }

  void FrameRect(const backend::DrawTarget&, const TRect&, const TPen&) override {}
  void DrawText(const backend::DrawTarget&, const TRect&, TPoint, const TFont&, const std::string&,
                const TBrush&) override {}
  void StretchPixels(const backend::DrawTarget&, const TRect&, const TPixels&,
                     const TRect&) override {}
  int TextWidth(const TFont&, const std::string&) override { return 0; }
  int TextHeight(const TFont&) override { return 0; }
  bool DecodeBmp(const unsigned char*, std::size_t, TPixels&) override { return false; }

 private:
  std::deque<std::function<void()>> FDeferred;
  bool FQuit = false;
};

// Constant-initialised, so that a toolkit's library may name itself the default from its own
// static initialisation, whatever the order.
std::unique_ptr<TToolkit> (*DefaultToolkit)() = nullptr;

}  // namespace

std::unique_ptr<TToolkit> MakeNullToolkit() {
  return std::make_unique<NullToolkit>();
}

void SetDefaultToolkit(std::unique_ptr<TToolkit> (*Make)()) {
  DefaultToolkit = Make;
}

std::unique_ptr<TToolkit> MakeDefaultToolkit() {
  return DefaultToolkit ? DefaultToolkit() : MakeNullToolkit();
}

TToolkit& Toolkit() {
  if (Application) return Application->Toolkit();
  // The program's end: what is freed after the application finds no toolkit to ask.
  static NullToolkit gone;
  return gone;
}
