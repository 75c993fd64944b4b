#pragma once
// The desktop's clipboard, as the program's windows put text on it.

#include <string>

class TClipboard {
 public:
  void SetAsText(const std::string& Text);
  // Text for every program, and the same as HTML for those that take formatted text.
  void SetAsTextAndHTML(const std::string& Text, const std::string& Html);
};

// The clipboard of the application's toolkit (none, silently, without one).
TClipboard* Clipboard();
