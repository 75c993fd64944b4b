#pragma once
// The master stylesheet cut down to a page's elements. The engine matches every rule of it
// against every element, and most of its rules are for elements an article never has. A rule
// can match only elements of the tag on the right of its selector: a sheet that keeps the
// rules of the tags a page has (and those of no tag in particular), in their order, styles
// the page's elements exactly as the whole sheet does.

#include <litehtml/litehtml.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class MasterSheet {
 public:
  // Left out: the rules of these tags (lower case).
  MasterSheet(const std::string& Css, std::vector<std::string> LeftOut);
  MasterSheet(const MasterSheet&) = delete;
  MasterSheet& operator=(const MasterSheet&) = delete;

  litehtml::context& Context() { return FContext; }
  // Whether every rule for elements named Tag is here; Tag as the parser gave it.
  bool Covers(std::string_view Tag) const;

 private:
  std::vector<std::string> FLeftOut;  // sorted
  litehtml::context FContext;
};

// The sheet for a page of this text: the rules of the tags it names and of the elements the
// parser adds by itself. The view still checks each element as it is made (Covers), and
// parses the page again with the whole sheet should the parser have made one of another tag.
// Sheets are kept for the process, up to MaxMasterSheets of them (each smaller than the
// whole sheet); a page of another set of tags past that gets the whole sheet.
MasterSheet& MasterSheetFor(std::string_view Html);
MasterSheet& WholeMasterSheet();
// The text of the sheet MasterSheetFor gives a page of this text, made afresh.
std::string CutMasterCSS(std::string_view Html);
inline constexpr std::size_t MaxMasterSheets = 32;
