/*
 * Turns a crystal's space group and cell figures into Russian wording and HTML. DescribeCrystal
 * derives the crystal system from the group number, reads the edges and angles as numbers, and
 * checks them against that system before Grouped prints them from their original text. Edges and
 * angles are judged separately, so a bad set loses only its own field and adds a warning. The
 * lattice name does not depend on them, save for the close-packed addition, which needs accepted
 * edges.
 */
#include "tools/articles/CrystalLattice.h"

#include <cmath>

#include "tools/articles/RussianText.h"

namespace {

enum class CrystalSystem {
  Triclinic,
  Monoclinic,
  Orthorhombic,
  Tetragonal,
  Trigonal,
  Hexagonal,
  Cubic
};

// Each bound is the last group number of its system, so the tests must stay in ascending order:
// 166 fails the first four and stops at trigonal.
CrystalSystem SystemOf(int spaceGroup) {
  if (spaceGroup <= 2) return CrystalSystem::Triclinic;
  if (spaceGroup <= 15) return CrystalSystem::Monoclinic;
  if (spaceGroup <= 74) return CrystalSystem::Orthorhombic;
  if (spaceGroup <= 142) return CrystalSystem::Tetragonal;
  if (spaceGroup <= 167) return CrystalSystem::Trigonal;
  if (spaceGroup <= 194) return CrystalSystem::Hexagonal;
  return CrystalSystem::Cubic;
}

// P63/mmc, the one hexagonal group of the close-packed metals.
constexpr int kCloseStackedGroup = 194;
// Spheres of one size packed as closely as they go have c/a = sqrt(8/3) = 1.633; the hexagonal
// metals lie between beryllium's 1.57 and cadmium's 1.89. Graphite (2.72), lanthanum's double
// stacking (3.2) or a lattice of molecules far from the ideal are not called close-packed.
constexpr double kCloseStackedMin = 1.55;
constexpr double kCloseStackedMax = 1.90;

std::string Centring(char letter, const char* primitive) {
  switch (letter) {
    case 'I':
      return "объёмноцентрированная";
    case 'F':
      return "гранецентрированная";
    case 'A':
    case 'B':
    case 'C':
      return "базоцентрированная";
    default:
      return primitive;
  }
}

// Only positive figures count; zero and negatives come back empty, like unreadable text. Units
// 32094 with Scale 2 gives 320.94.
std::optional<double> Number(const std::string& text) {
  std::optional<Decimal> d = ParseDecimal(text);
  if (!d || d->Units <= 0) return std::nullopt;
  return static_cast<double>(d->Units) / std::pow(10.0, d->Scale);
}

bool Same(double x, double y) {
  return std::abs(x - y) < 1e-6;
}

// "470.0" -> "470": the data writes whole figures with a zero decimal.
std::string Figure(const std::string& text) {
  std::string t = text;
  // Zeros are cut only after a decimal point, or "470" would become "47"; the point itself ends
  // the loop at the latest.
  if (t.find('.') != std::string::npos) {
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
  }
  return DecimalComma(t).value_or(t);
}

// "a = b = 320,94&nbsp;пм, c = 521,1&nbsp;пм": equal values share one figure.
std::string Grouped(const char* const names[3], const std::string texts[3], const double v[3],
                    const char* unit) {
  // Only neighbours are merged: with a = c but a different b, all three are printed apart. A run
  // takes the text of its first member.
  std::string out;
  int i = 0;
  while (i < 3) {
    std::string part = names[i];
    int j = i + 1;
    while (j < 3 && Same(v[j], v[i])) part += std::string(" = ") + names[j++];
    if (!out.empty()) out += ", ";
    out += part + " = " + Figure(texts[i]) + unit;
    i = j;
  }
  return out;
}

}  // namespace

// The spaces carry meaning until they are dropped here: in "P 2 3" the 2 and the 3 are separate
// axes, while "21" without a space is one screw axis.
std::string SpaceGroupSymbolHtml(const std::string& symbol) {
  std::string html;
  std::size_t i = 0;
  while (i < symbol.size()) {
    const char c = symbol[i];
    if (c == ' ') {
      ++i;
    } else if (c == '-' && i + 1 < symbol.size() && symbol[i + 1] >= '1' && symbol[i + 1] <= '9') {
      // A rotoinversion axis is written with a bar over its digit.
      html += std::string("<span class=\"bar\">") + symbol[i + 1] + "</span>";
      i += 2;
    } else if (c >= '1' && c <= '9' && i + 1 < symbol.size() && symbol[i + 1] >= '1' &&
               symbol[i + 1] <= '9') {
      // A screw axis: 6<sub>3</sub>.
      html += std::string(1, c) + "<sub>" + symbol[i + 1] + "</sub>";
      i += 2;
    } else {
      html += EscapeHtml(std::string(1, c));
      ++i;
    }
  }
  return html;
}

std::optional<CrystalFacts> DescribeCrystal(const BodrCrystal& crystal, const std::string& who,
                                            std::vector<std::string>& warnings) {
  if (crystal.SpaceGroupSymbol.empty()) {
    warnings.push_back(who + ": space group " + std::to_string(crystal.SpaceGroup) +
                       " has no symbol in the space-group data; crystal structure left out");
    return std::nullopt;
  }
  const CrystalSystem system = SystemOf(crystal.SpaceGroup);
  // An empty symbol was turned away above, so there is a first character.
  const char letter = crystal.SpaceGroupSymbol[0];
  CrystalFacts facts;

  const std::string edgeText[3] = {crystal.A, crystal.B, crystal.C};
  const std::string angleText[3] = {crystal.Alpha, crystal.Beta, crystal.Gamma};
  double e[3], g[3];
  bool edgesRead = true, anglesRead = true;
  for (int i = 0; i < 3; ++i) {
    std::optional<double> x = Number(edgeText[i]);
    std::optional<double> y = Number(angleText[i]);
    // Number has already refused zero and negatives, so only the upper limits are left to test.
    // One bad figure rejects its whole set of three.
    edgesRead &= x.has_value() && *x < 10000;
    anglesRead &= y.has_value() && *y < 180;
    // Zero fills in for an unread figure; a fit result based on it is not used, because the read
    // flags are tested first.
    e[i] = x.value_or(0);
    g[i] = y.value_or(0);
  }
  const bool right = Same(g[0], 90) && Same(g[1], 90) && Same(g[2], 90);
  bool edgesFit = true, anglesFit = true;
  switch (system) {
    case CrystalSystem::Triclinic:
      break;
    case CrystalSystem::Monoclinic:
      // Beta is the free angle here, so only alpha and gamma must be 90°.
      anglesFit = Same(g[0], 90) && Same(g[2], 90);
      break;
    case CrystalSystem::Orthorhombic:
      anglesFit = right;
      break;
    case CrystalSystem::Tetragonal:
      edgesFit = Same(e[0], e[1]);
      anglesFit = right;
      break;
    case CrystalSystem::Trigonal:
      // An R lattice may be given on either set of axes. Three equal angles such as 57° mean
      // rhombohedral axes and need three equal edges; 90°, 90°, 120° falls through to the
      // hexagonal test.
      if (letter == 'R' && Same(g[0], g[1]) && Same(g[1], g[2]) && !Same(g[0], 90)) {
        edgesFit = Same(e[0], e[1]) && Same(e[1], e[2]);  // rhombohedral axes
        break;
      }
      [[fallthrough]];  // hexagonal axes
    case CrystalSystem::Hexagonal:
      edgesFit = Same(e[0], e[1]);
      anglesFit = Same(g[0], 90) && Same(g[1], 90) && Same(g[2], 120);
      break;
    case CrystalSystem::Cubic:
      edgesFit = Same(e[0], e[1]) && Same(e[1], e[2]);
      anglesFit = right;
      break;
  }
  const std::string group = " of space group " + std::to_string(crystal.SpaceGroup);
  if (!edgesRead) {
    warnings.push_back(who + ": the cell's edges are not all numbers; left out");
  } else if (!edgesFit) {
    warnings.push_back(who + ": cell edges " + crystal.A + ", " + crystal.B + ", " + crystal.C +
                       " pm do not fit the lattice" + group + "; left out");
  } else {
    static const char* const kEdges[3] = {"a", "b", "c"};
    facts.Edges = Grouped(kEdges, edgeText, e, "&nbsp;пм");
  }
  if (!anglesRead) {
    warnings.push_back(who + ": the cell's angles are not all numbers; left out");
  } else if (!anglesFit) {
    warnings.push_back(who + ": cell angles " + crystal.Alpha + ", " + crystal.Beta + ", " +
                       crystal.Gamma + " degrees do not fit the lattice" + group + "; left out");
  } else {
    static const char* const kAngles[3] = {"&alpha;", "&beta;", "&gamma;"};
    facts.Angles = Grouped(kAngles, angleText, g, "°");
  }

  switch (system) {
    case CrystalSystem::Triclinic:
      facts.Lattice = "триклинная";
      break;
    case CrystalSystem::Monoclinic:
      facts.Lattice = "моноклинная " + Centring(letter, "примитивная");
      break;
    case CrystalSystem::Orthorhombic:
      facts.Lattice = "ромбическая " + Centring(letter, "примитивная");
      break;
    case CrystalSystem::Tetragonal:
      facts.Lattice = "тетрагональная " + Centring(letter, "примитивная");
      break;
    case CrystalSystem::Trigonal:
      // The letter decides, whichever axes the cell was given on.
      facts.Lattice = letter == 'R' ? "ромбоэдрическая" : "тригональная";
      break;
    case CrystalSystem::Hexagonal: {
      facts.Lattice = "гексагональная";
      // For a = 320.94 and c = 521.1 the ratio is 1.624, inside the band. A non-empty Edges shows
      // that the figures were read and fit the system.
      const double ratio = e[0] > 0 ? e[2] / e[0] : 0;
      if (crystal.SpaceGroup == kCloseStackedGroup && !facts.Edges.empty() &&
          ratio >= kCloseStackedMin && ratio <= kCloseStackedMax)
        facts.Lattice += " плотноупакованная";
      break;
    }
    case CrystalSystem::Cubic:
      facts.Lattice = "кубическая " + Centring(letter, "примитивная");
      break;
  }
  facts.SpaceGroup = SpaceGroupSymbolHtml(crystal.SpaceGroupSymbol) + " (№&nbsp;" +
                     std::to_string(crystal.SpaceGroup) + ")";
  return facts;
}
