#pragma once
// The HTML article of one element, and the blank page the article view starts from.

#include <optional>
#include <string>
#include <vector>

#include "elements/VyrPTMConst.h"
#include "tools/articles/BodrElements.h"

// A picture in the program's image folder; the article refers to it through the folder marker.
struct ArticlePicture {
  std::string FileName;
  int Width = 0;
  int Height = 0;
};

struct ArticleFacts {
  const TElementInfo* Element = nullptr;
  std::optional<BodrElement> Data;  // empty when the data knows nothing of the element
  std::vector<int> Shells;          // electrons per shell; empty when unknown
  std::optional<ArticlePicture> Cell;
  std::optional<ArticlePicture> ShellDiagram;
};

inline constexpr const char* kImageFolderMarker = "#[PathElementIMG]";

// Joins the element table with the element data and leaves out what the data gets wrong
// (a configuration that does not hold the element's electrons, a boiling point below the
// melting point), with a line in `warnings` for each.
ArticleFacts PrepareFacts(const TElementInfo& element, const BodrData& data,
                          std::vector<std::string>& warnings);

// UTF-8 text with LF line ends; every figure in it comes from the facts given.
std::string ArticleHtml(const ArticleFacts& facts);

// ASCII only, so that it reads the same in any encoding.
std::string BlankHtml();
