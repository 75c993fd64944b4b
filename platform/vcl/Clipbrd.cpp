/*
 * Passes text straight to the application toolkit's clipboard; the single TClipboard shared by all
 * callers holds no state.
 */
#include "platform/vcl/Clipbrd.h"

#include "platform/vcl/Toolkit.h"

void TClipboard::SetAsText(const std::string& Text) {
  Toolkit().SetClipboardText(Text);
}

void TClipboard::SetAsTextAndHTML(const std::string& Text, const std::string& Html) {
  Toolkit().SetClipboardTextAndHtml(Text, Html);
}

TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}
