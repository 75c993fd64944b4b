#pragma once
// The HTML article of one element, and the blank page the article view starts from.

#include <optional>
#include <string>
#include <vector>

#include "elements/VyrPTMConst.h"
#include "store/ImageFolderMarker.h"
#include "tools/articles/BodrCrystals.h"
#include "tools/articles/BodrElements.h"
#include "tools/articles/BodrIsotopes.h"
#include "tools/articles/CrystalLattice.h"
#include "tools/articles/IsotopeTable.h"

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
  std::optional<ArticlePicture> Place;  // the small table with the element's cell marked
  std::optional<IsotopeList> Isotopes;  // empty when the isotope data knows nothing of it
  std::optional<CrystalFacts> Crystal;
  std::string NameOrigin;              // HTML; empty where the data says nothing
  std::vector<std::string> Countries;  // where it was discovered, in Russian
};

// Joins the element table with the element data, and with the isotopes and crystal structures
// where given, and leaves out what the data gets wrong (a configuration that does not hold the
// element's electrons, a boiling point below the melting point, a cell that does not fit its
// space group, decay shares above the whole), with a line in `warnings` for each.
ArticleFacts PrepareFacts(const TElementInfo& element, const BodrData& data,
                          std::vector<std::string>& warnings,
                          const BodrIsotopeData* isotopes = nullptr,
                          const BodrCrystalData* crystals = nullptr);

// UTF-8 text with LF line ends; every figure in it comes from the facts given.
std::string ArticleHtml(const ArticleFacts& facts);

// ASCII only, so that it reads the same in any encoding.
std::string BlankHtml();
