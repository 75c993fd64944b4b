/*
 * Both builders check the number before touching the element table, then join fields of that one
 * row; only the description adds a block name, chosen by family.
 */
#include "elements/ElementTexts.h"

#include "elements/VyrPTMConst.h"

namespace {

bool InTable(int Number) {
  return Number >= 1 && Number <= ElementCount;
}

// An unlisted family yields an empty string, not null, so the result can be appended directly.
const char* BlockName(std::uint8_t Family) {
  switch (Family) {
    case efS:
      return "s-элемент";
    case efP:
      return "p-элемент";
    case efD:
      return "d-элемент";
    case efF:
      return "f-элемент";
    default:
      return "";
  }
}

}  // namespace

std::string ElementCopyLine(int Number) {
  if (!InTable(Number)) return {};
  const TElementInfo& e = ElementTable(Number);
  // Starting from a std::string makes each + join text.
  return std::string(e.NameRus) + " (" + e.Symbol + "), " + e.NameLat + ", " +
         std::to_string(e.Number) + ", " + e.Weight;
}

std::string ElementDescription(int Number) {
  if (!InTable(Number)) return {};
  const TElementInfo& e = ElementTable(Number);
  return std::string(e.NameRus) + ": " + e.Symbol + ", № " + std::to_string(e.Number) +
         ", атомная масса " + e.Weight + ", " + BlockName(e.Family);
}
