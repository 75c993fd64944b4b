// The engine's input: keys the host leaves to it, the pointer on the page and on the scroll
// bar, the context menu and copying.
#include <algorithm>

#include "platform/vcl/InputState.h"
#include "platform/vcl/Messages.h"
#include "platform/web/WebDesktop.h"
#include "platform/web/WebDocument.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebScrollBar.h"
#include "platform/winapi/Windows.h"

namespace {

// The pixels a line step of the keys and the bar's arrows scrolls.
constexpr int LineStep = 40;

}  // namespace

void WebEngine::KeyDown(std::uint16_t Key, TShiftState Shift) {
  // A page step leaves one line step of the old view in sight: 560 in a view 600 high. In a view
  // 60 high it is 40, not 20, so it is never less than a line.
  const int page = std::max(LineStep, ViewHeight() - LineStep);
  const bool ctrl = (Shift & ssCtrl) != 0;
  switch (Key) {
    case VK_UP:
      SetScrollTop(FScrollTop - LineStep);
      break;
    case VK_DOWN:
      SetScrollTop(FScrollTop + LineStep);
      break;
    case VK_PRIOR:
      SetScrollTop(FScrollTop - page);
      break;
    case VK_NEXT:
    case VK_SPACE:
      SetScrollTop(FScrollTop + page);
      break;
    case VK_HOME:
      SetScrollTop(0);
      break;
    case VK_END:
      SetScrollTop(MaxScrollTop());
      break;
    case VK_F5:
      if (!(Shift & ssAlt)) Refresh();
      break;
    case 'P':
      if (ctrl) Print();
      break;
    case 'C':
      if (ctrl) CopySelection();
      break;
    case 'A':
      if (ctrl) SelectAll();
      break;
    default:
      break;
  }
}

void WebEngine::MouseDown(TMouseButton Button, int X, int Y) {
  if (Button != mbLeft) return;
  const int w = ViewWidth();
  if (FScrollBar && X >= w - GetSystemMetrics(SM_CXHSCROLL)) {
    const ScrollBarGeometry g = ScrollBarLayout(w, ViewHeight(), GetSystemMetrics(SM_CXHSCROLL),
                                                ContentHeight(), FScrollTop);
    switch (ScrollBarPartAt(g, X, Y)) {
      case ScrollBarPart::Up:
        SetScrollTop(FScrollTop - LineStep);
        break;
      case ScrollBarPart::Down:
        SetScrollTop(FScrollTop + LineStep);
        break;
      case ScrollBarPart::Thumb:
        // Where on the thumb it was taken; a value of 0 or more also marks the drag that MouseMove
        // follows and MouseUp ends.
        FDragOffset = Y - g.Thumb.Top;
        break;
      case ScrollBarPart::PageUp:
        SetScrollTop(FScrollTop - (ViewHeight() - LineStep));
        break;
      case ScrollBarPart::PageDown:
        SetScrollTop(FScrollTop + (ViewHeight() - LineStep));
        break;
    }
    // A press on the bar stops here: the page gets no click from it and a selection stays.
    return;
  }
  FSelectedAll = false;
  litehtml::document* doc = Page();
  if (!doc) return;
  litehtml::position::vector boxes;
  // litehtml takes the point in the page first and in the view second, so only the first pair
  // includes the scroll offset: Y 30 at offset 200 is 230 in the page. True means something has to
  // be redrawn.
  if (doc->on_lbutton_down(X, Y + FScrollTop, X, Y, boxes)) Invalidate();
}

void WebEngine::MouseUp(TMouseButton Button, int X, int Y) {
  if (Button == mbRight) {
    IDocHostUIHandler* handler = UIHandler();
    const TDocHostPoint at{X, Y};
    // The host is asked first; any answer but S_OK brings up the engine's own menu.
    if (handler && handler->ShowContextMenu(CONTEXT_MENU_DEFAULT, &at, nullptr, nullptr) == S_OK)
      return;
    ShowOwnContextMenu(X, Y);
    return;
  }
  if (Button != mbLeft) return;
  // The release that ends a drag is kept from the page, which never saw the press.
  if (FDragOffset >= 0) {
    FDragOffset = -1;
    return;
  }
  litehtml::document* doc = Page();
  if (!doc) return;
  litehtml::position::vector boxes;
  if (doc->on_lbutton_up(X, Y + FScrollTop, X, Y, boxes)) Invalidate();
}

void WebEngine::MouseMove(int X, int Y, bool LeftHeld) {
  if (FDragOffset >= 0 && LeftHeld) {
    // Only the heights of track and thumb are used, and they do not depend on the offset, so 0
    // will do.
    const ScrollBarGeometry g = ScrollBarLayout(ViewWidth(), ViewHeight(),
                                                GetSystemMetrics(SM_CXHSCROLL), ContentHeight(), 0);
    const int room = g.Track.Height() - g.Thumb.Height();
    // Scales the thumb's free way to the scroll range, multiplying first to lose less in the
    // integer division: 35 pixels down with room 350 and MaxScrollTop 1500 gives 150. A thumb that
    // fills the track leaves no room and would divide by zero.
    if (room > 0) SetScrollTop((Y - FDragOffset - g.Track.Top) * MaxScrollTop() / room);
    return;
  }
  litehtml::document* doc = Page();
  if (!doc) return;
  litehtml::position::vector boxes;
  if (doc->on_mouse_over(X, Y + FScrollTop, X, Y, boxes)) Invalidate();
  FOwner->SetCursor(FContainer->Cursor() == "pointer" ? crHandPoint : crDefault);
  vclinput::UpdateCursorShape();
}

void WebEngine::MouseLeave() {
  litehtml::document* doc = Page();
  if (!doc) return;
  litehtml::position::vector boxes;
  if (doc->on_mouse_leave(boxes)) Invalidate();
}

// One hook shared by all engines, set through the returned reference; it starts empty.
std::function<void(const std::vector<std::string>&)>& WebEngine::ContextMenuHook() {
  static std::function<void(const std::vector<std::string>&)> hook;
  return hook;
}

void WebEngine::ShowOwnContextMenu(int X, int Y) {
  const std::vector<std::string> items{"Копировать", "Выделить всё", "Печать"};
  if (ContextMenuHook()) {
    ContextMenuHook()(items);
    return;
  }
  // The entry added at index 2 moves printing to index 3, which the callback goes by.
  const std::vector<std::string> menu{items[0], items[1], "", items[2]};
  const TPoint screen = FOwner->ClientToScreen({X, Y});
  Desktop().PopupMenu(menu, screen, [this, guard = FAlive](int Index) {
    // The callback's own share of the flag outlives the engine, so it is read before anything is
    // reached through this.
    if (!*guard) return;
    if (Index == 0) CopySelection();
    if (Index == 1) SelectAll();
    if (Index == 3) Print();
  });
}

void WebEngine::CopySelection() {
  // The engine selects nothing but the whole page.
  if (!FSelectedAll || !FCurrent) return;
  Desktop().SetClipboardTextAndHtml(PageText(), FCurrent->Source);
}
