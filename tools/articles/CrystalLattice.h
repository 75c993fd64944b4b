#pragma once
// The crystal lattice of an element in Russian words and in the article's figures.

#include <optional>
#include <string>
#include <vector>

#include "tools/articles/BodrCrystals.h"

struct CrystalFacts {
  std::string Lattice;     // "кубическая объёмноцентрированная"
  std::string SpaceGroup;  // HTML: "Im<span class=\"bar\">3</span>m (№&nbsp;229)"
  std::string Edges;       // HTML: "a = b = c = 286,65&nbsp;пм"; empty when left out
  std::string Angles;      // HTML: "&alpha; = &beta; = &gamma; = 90°"; empty when left out
};

// The lattice follows from the space group: its crystal system from the number, its centring
// from the symbol's first letter. The cell's edges and angles must fit that system (a hexagonal
// cell has a = b and a 120° angle); those that do not are left out with a warning, as is the
// whole structure when its space group has no symbol. `who` names the element in warnings.
std::optional<CrystalFacts> DescribeCrystal(const BodrCrystal& crystal, const std::string& who,
                                            std::vector<std::string>& warnings);

// "P 63/m m c" -> "P6<sub>3</sub>/mmc", "I m -3 m" -> "Im<span class=\"bar\">3</span>m".
std::string SpaceGroupSymbolHtml(const std::string& symbol);
