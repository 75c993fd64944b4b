/*
 * Forwards the view's desktop requests to the application's toolkit, and print jobs to
 * PrintOnPrinter. The one desktop object is made at the first call of Desktop() and holds no
 * state, so a toolkit replaced later is used from the next request on.
 */
#include "platform/web/WebDesktop.h"

#include "platform/vcl/Toolkit.h"

namespace {

// The application's toolkit, asked at each call: tests and the program's end change it.
class ToolkitDesktop : public WebDesktop {
 public:
  void SetClipboardText(const std::string& Text) override { Toolkit().SetClipboardText(Text); }
  void SetClipboardTextAndHtml(const std::string& Text, const std::string& Html) override {
    Toolkit().SetClipboardTextAndHtml(Text, Html);
  }
  void OpenWithDesktop(const std::string& URL) override { Toolkit().OpenURL(URL); }
  void PopupMenu(const std::vector<std::string>& Items, TPoint Screen,
                 std::function<void(int Index)> Chosen) override {
    Toolkit().PopupMenu(Screen, Items, std::move(Chosen));
  }
  bool Print(const WebPrintJob& Job) override { return PrintOnPrinter(Job); }
};

}  // namespace

WebDesktop& Desktop() {
  static ToolkitDesktop desktop;
  return desktop;
}
