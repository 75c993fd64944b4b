#pragma once
// What the view asks of the desktop around it: the clipboard, the desktop's own handler for
// an address, a popup menu and the printer. The toolkit gives the first three
// (WebDesktop.cpp); the printer is Qt's own (qt/QtWebPrint.cpp).

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Types.h"

class WebPainter;

// A page to print: laid out for the paper's printable width, then drawn a sheet at a time.
struct WebPrintJob {
  // Lays the page out Width wide; returns its height.
  std::function<int(int Width)> Layout;
  // Draws the part of the page from Top down, Width x Height, at the sheet's origin.
  std::function<void(WebPainter& Painter, int Top, int Width, int Height)> DrawSheet;
};

class WebDesktop {
 public:
  virtual ~WebDesktop() = default;
  virtual void SetClipboardText(const std::string& Text) = 0;
  // The page's text as plain text and its HTML as a second format, in one copy.
  virtual void SetClipboardTextAndHtml(const std::string& Text, const std::string& Html) = 0;
  virtual void OpenWithDesktop(const std::string& URL) = 0;
  // Shows Items at Screen (an empty item is a separator); Chosen is told the index of the
  // item picked, later, if one is.
  virtual void PopupMenu(const std::vector<std::string>& Items, TPoint Screen,
                         std::function<void(int Index)> Chosen) = 0;
  // Prints on the printer the user chooses in the desktop's print dialog, or without a dialog
  // on the PDF file the environment names in PELORIN_PRINT_PDF; false, with nothing laid
  // out, when there is none to print on or the user cancels.
  virtual bool Print(const WebPrintJob& Job) = 0;
};

// The desktop of the process.
WebDesktop& Desktop();

// Prints Job on Qt's printer: what the desktop's Print does.
bool PrintOnPrinter(const WebPrintJob& Job);
