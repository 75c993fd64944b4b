/*
 * Flattens a laid-out element tree into plain text, walking it depth first in child order.
 * Elements only ask for a separation; leaves write characters, and a pending separation is written
 * just before the next character that is not white space. So separations never pile up, and none
 * opens or ends the result.
 */
#include "platform/web/PageReading.h"

#include <litehtml/litehtml.h>

#include <algorithm>

namespace {

// What stands between two pieces of text; the strongest one asked for wins.
enum class Gap { None, Space, Tab, Line };

class Reader {
 public:
  void Read(const litehtml::element& E) {
    // A hidden element takes its whole subtree with it, whatever its children's own styles say.
    if (E.get_display() == litehtml::display_none ||
        E.get_visibility() != litehtml::visibility_visible)
      return;
    if (E.is_break()) return Separate(Gap::Line);
    if (E.get_children_count() == 0) return Leaf(E);
    const Gap around = GapAround(E.get_display());
    Separate(around);
    for (std::size_t i = 0; i < E.get_children_count(); ++i)
      if (const litehtml::element::ptr child = E.get_child(static_cast<int>(i))) Read(*child);
    // A cell's end is no gap yet: the next cell's start or its row's end says which.
    if (around == Gap::Line) Separate(Gap::Line);
  }

  std::string Take() { return std::move(FText); }

 private:
  static Gap GapAround(litehtml::style_display D) {
    switch (D) {
      case litehtml::display_inline:
      case litehtml::display_inline_text:
        return Gap::None;
      case litehtml::display_inline_block:
      case litehtml::display_inline_table:
        return Gap::Space;
      case litehtml::display_table_cell:
        return Gap::Tab;
      default:
        return Gap::Line;
    }
  }

  void Leaf(const litehtml::element& E) {
    litehtml::tstring text;
    const_cast<litehtml::element&>(E).get_text(text);
    // A picture says what its alt text says.
    if (text.empty() && E.is_replaced())
      if (const char* alt = E.get_attr("alt")) text = alt;
    // With a cell "a " followed by a cell "b", the pending Space is raised to Tab, giving "a", one
    // tab, "b".
    for (const char c : text) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
        Separate(Gap::Space);
        continue;
      }
      if (!FText.empty()) {
        if (FGap == Gap::Line) FText += '\n';
        if (FGap == Gap::Tab) FText += '\t';
        if (FGap == Gap::Space) FText += ' ';
      }
      FGap = Gap::None;
      FText += c;
    }
  }

  // The comparison follows the order in which Gap declares its values, so they must stay sorted
  // from weakest to strongest.
  void Separate(Gap G) { FGap = std::max(FGap, G); }

  std::string FText;
  Gap FGap = Gap::None;
};

}  // namespace

std::string ReadingText(const litehtml::element& Root) {
  Reader r;
  r.Read(Root);
  return r.Take();
}
