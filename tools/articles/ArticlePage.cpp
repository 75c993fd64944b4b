/*
 * Turns what is known of one chemical element into a Russian HTML article. PrepareFacts joins the
 * table's entry with the readers' data, drops figures that contradict each other and reports them
 * in `warnings`; ArticleHtml then lays out whatever is left, with no checks of its own beyond
 * presence. Missing facts travel as empty strings or empty optionals, and each builder answers
 * them by leaving out its sentence, row or section. PrepareFacts does not set the three pictures,
 * so its caller has to fill them in before ArticleHtml if they are to appear.
 */
#include "tools/articles/ArticlePage.h"

#include <algorithm>
#include <array>
#include <map>

#include "tools/articles/ElectronShells.h"
#include "tools/articles/NameOrigins.h"
#include "tools/articles/RussianText.h"
#include "tools/articles/TablePlace.h"

namespace {

// Calm colours from the table itself: the cells' brown text and green frames. The wide right
// padding keeps the text clear of the scroll bar, which the window lays over the view's right
// edge. The view's engine truncates fractional line heights and ignores vertical-align on
// text, so line heights are in pixels and exponents and indices are moved instead (with
// vertical-align reset, so that a browser moves them no further). Margins sit on one side only:
// the engine adds rather than collapses a margin next to a border.
constexpr const char* kStyle = R"(<style>
body { margin: 0; padding: 10px 26px 6px 14px; background: #ffffff; color: #4b3b20;
  font-family: "Liberation Sans", "DejaVu Sans", sans-serif; font-size: 14px; }
h1 { margin: 0 0 8px 0; color: #005825; font-size: 24px; font-weight: bold; }
h2 { margin: 0 0 8px 0; color: #005825; font-size: 18px; font-weight: bold; }
p { margin: 0 0 10px 0; line-height: 20px; }
.cell { float: right; margin: 0 0 10px 16px; }
.figure { float: left; margin: 0 18px 10px 0; }
.figure img, .cell img { display: block; }
.caption { padding: 3px 0 0 0; font-size: 11px; color: #7a6848; text-align: center; }
.clear { clear: both; }
table.data { width: 100%; margin: 0 0 10px 0; border-spacing: 0;
  border-top: 1px solid #b5cbbd; border-left: 1px solid #b5cbbd; }
table.data th, table.data td { padding: 3px 8px; text-align: left; vertical-align: top;
  border-right: 1px solid #b5cbbd; border-bottom: 1px solid #b5cbbd; }
table.data th { background: #e4eee7; color: #005825; font-weight: bold; }
table.data th.column { background: #f0f5f1; color: #6a5737; font-weight: normal; font-size: 12px; }
table.data td.name { width: 48%; color: #6a5737; }
table.data tr.even td { background: #f7f9f4; }
sup { font-size: 10px; line-height: 10px; position: relative; top: -5px; vertical-align: baseline; }
sub { font-size: 10px; line-height: 10px; position: relative; top: 3px; vertical-align: baseline; }
.term { display: inline-block; }
.bar { border-top: 1px solid #4b3b20; }
</style>)";

// Indexed from the nucleus outward: entry 0 is the first shell. ShellsParagraph stops at the end
// of this array.
constexpr std::array<const char*, 7> kShellLetters = {"K", "L", "M", "N", "O", "P", "Q"};

// "from N shells" needs the genitive of the numeral.
constexpr std::array<const char*, 8> kShellsGenitive = {
    "",           "одного слоя", "двух слоёв", "трёх слоёв", "четырёх слоёв",
    "пяти слоёв", "шести слоёв", "семи слоёв"};

// The noble gases in the genitive, for "[Ar] stands for the shell of argon".
const std::map<std::string, std::string> kCoreGenitive = {{"He", "гелия"},   {"Ne", "неона"},
                                                          {"Ar", "аргона"},  {"Kr", "криптона"},
                                                          {"Xe", "ксенона"}, {"Rn", "радона"}};

// Escapes plain text once, on its way into the markup. Text that has passed through here must not
// be escaped again, or its entities would show as characters.
std::string Text(const char* utf8) {
  return EscapeHtml(utf8);
}

// The separator goes before every item but the first, so one item comes back unchanged and an
// empty list gives an empty string.
std::string Join(const std::vector<std::string>& items, const std::string& separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? separator : "") + items[i];
  return out;
}

// Returns 0 for a family outside the four, which callers test in an `if` to leave the family out
// of the text.
char FamilyLetter(int family) {
  switch (family) {
    case efS:
      return 's';
    case efP:
      return 'p';
    case efD:
      return 'd';
    case efF:
      return 'f';
    default:
      return 0;
  }
}

// Builds "[Ar]" and then one unbreakable term per subshell, with the electron count as the
// exponent. The plain spaces from Join are the places where a long configuration may wrap.
std::string ConfigurationHtml(const ElectronConfiguration& config) {
  std::vector<std::string> parts;
  if (!config.Core.empty()) parts.push_back("[" + EscapeHtml(config.Core) + "]");
  for (const Subshell& s : config.Subshells)
    // Kept whole: a line broken between "4s" and its exponent reads as two terms.
    parts.push_back("<span class=\"term\">" + std::to_string(s.N) + s.L + "<sup>" +
                    std::to_string(s.Electrons) + "</sup></span>");
  return Join(parts, " ");
}

// The no-break space keeps a figure and its unit on one line. The unit goes in unescaped and may
// itself hold entities, as Mass's does.
std::string WithUnit(const std::string& figure, const char* unit) {
  return figure + "&nbsp;" + unit;
}

// Both conversions must succeed, since half a "K (°C)" pair would read as a complete figure. The
// empty result makes Table::Row drop the line.
std::string Temperature(const std::string& kelvin) {
  std::optional<std::string> k = DecimalComma(kelvin);
  std::optional<std::string> c = KelvinToCelsius(kelvin);
  if (!k || !c) return {};
  return WithUnit(*k, "К") + " (" + WithUnit(*c, "°С") + ")";
}

// Collects the rows of one section at a time and writes them out only when the next section starts
// or Html is called. That delay lets callers announce a section before knowing whether it will
// hold anything.
class Table {
 public:
  void Section(const char* title) {
    // The waiting rows belong to the old title, so they must be written before title_ changes.
    Flush();
    title_ = title;
  }
  // The name is plain text and is escaped here; the value must already be HTML. An empty value
  // drops the row, so callers can pass a missing figure without testing it first.
  void Row(const char* name, const std::string& valueHtml) {
    if (valueHtml.empty()) return;
    // Counts the rows kept so far in this section: the first (0 % 2) is plain, the second (1 % 2)
    // shaded. Dropped rows do not count, so the stripes stay regular, and they start afresh in
    // each section.
    std::string cls = rows_.size() % 2 ? " class=\"even\"" : "";
    rows_.push_back("<tr" + cls + "><td class=\"name\">" + Text(name) + "</td><td>" + valueHtml +
                    "</td></tr>\n");
  }
  std::string Html() {
    // The last section has no following Section call to write it out.
    Flush();
    if (body_.empty()) return {};
    return "<table class=\"data\" cellspacing=\"0\">\n" + body_ + "</table>\n";
  }

 private:
  // A section whose figures are all missing is left out with its heading.
  void Flush() {
    // With no rows the title is never written, and the next Section call replaces it.
    if (rows_.empty()) return;
    body_ += "<tr><th colspan=\"2\">" + Text(title_.c_str()) + "</th></tr>\n";
    for (const std::string& r : rows_) body_ += r;
    rows_.clear();
  }
  std::string title_;
  std::vector<std::string> rows_;
  std::string body_;
};

// Gives the place as period, subgroup and group, except for the two series of fourteen, which
// share their head element's group and get a sentence of their own. The family clause begins with
// a semicolon, so it can be added to either sentence or stay empty.
std::string PlaceSentence(const TElementInfo& e, const TablePlace& place) {
  const std::string period = std::to_string(place.Period) + "-м периоде";
  const std::string group = RomanNumeral(place.Group);
  std::string family;
  if (char letter = FamilyLetter(e.Family)) family = std::string("; это ") + letter + "-элемент";

  auto series = [&](const char* who, const char* range, const char* head) {
    return std::string("Элемент относится к ") + who + " — четырнадцати элементам " + range +
           ", которые следуют за " + head + " в " + period +
           ". В короткой форме периодической системы они вместе с " + head + " стоят в " + group +
           " группе и вынесены в отдельный ряд под основной таблицей" + family + ".";
  };
  if (place.Series == TableSeries::Lanthanides)
    return series("лантаноидам", "от церия до лютеция", "лантаном");
  if (place.Series == TableSeries::Actinides)
    return series("актиноидам", "от тория до лоуренсия", "актинием");

  return "В короткой форме периодической системы элемент расположен в " + period + ", в " +
         (place.MainSubgroup ? "главной" : "побочной") + " подгруппе " + group + " группы" +
         family + ".";
}

// Explains what a reader may find odd about the element's cell: hydrogen's position or the
// asterisks. For other elements it returns an empty string, and ArticleHtml then adds no space
// either.
std::string NoteSentence(const TElementInfo& e) {
  std::string mark = e.Mark;
  if (e.Number == 1)
    return "В таблице его клетка стоит над фтором: по одним свойствам водород сходен "
           "со щелочными металлами, по другим — с галогенами.";
  if (mark == "*")
    return "Звёздочка (*) в клетке отсылает к ряду из четырнадцати лантаноидов, которые "
           "следуют за лантаном и вынесены под основную таблицу.";
  if (mark == "**")
    return "Две звёздочки (**) в клетке отсылают к ряду из четырнадцати актиноидов, которые "
           "следуют за актинием и вынесены под основную таблицу.";
  return {};
}

// Expects at least one shell: entry 0 of kShellsGenitive is only a filler that makes the index
// equal the number of shells. ArticleHtml calls this only when Shells is not empty.
std::string ShellsParagraph(const std::vector<int>& shells,
                            const std::optional<ElectronConfiguration>& config) {
  std::vector<std::string> perShell;
  // The second bound keeps the index inside the seven letters. Iron's counts 2, 8, 14, 2 give "K —
  // 2, L — 8, M — 14, N — 2".
  for (std::size_t k = 0; k < shells.size() && k < kShellLetters.size(); ++k)
    perShell.push_back(std::string(kShellLetters[k]) + "&nbsp;— " + std::to_string(shells[k]));
  // The index is capped at 7, the last entry, so a longer list cannot read past the array.
  std::string text = std::string("Электронная оболочка атома состоит из ") +
                     kShellsGenitive[std::min<std::size_t>(shells.size(), 7)] +
                     ". Число электронов в слоях, от ядра наружу: " + Join(perShell, ", ") + ".";
  if (config) {
    text += " Электронная конфигурация — " + ConfigurationHtml(*config) + ".";
    if (!config->Core.empty()) {
      // A core missing from the map is still explained, by its symbol after the word "элемента"
      // instead of by name.
      auto it = kCoreGenitive.find(config->Core);
      text += " Запись [" + EscapeHtml(config->Core) + "] обозначает заполненную оболочку " +
              (it != kCoreGenitive.end() ? it->second : "элемента " + EscapeHtml(config->Core)) +
              ".";
    }
  }
  return text;
}

// Scale is the number of digits after the decimal point. A mass given as "98" has scale 0 and is
// shown in brackets as a mass number without a unit; one with decimals is shown in atomic mass
// units.
std::string Mass(const std::string& mass) {
  std::optional<Decimal> d = ParseDecimal(mass);
  std::optional<std::string> text = DecimalComma(mass);
  if (!d || !text) return {};
  // The data gives a whole number where the element has no stable isotope.
  if (d->Scale == 0) return "[" + *text + "]&nbsp;— массовое число наиболее долгоживущего изотопа";
  return WithUnit(*text, "а.&nbsp;е.&nbsp;м.");
}

// Escapes the names and joins them as a Russian list: A, B, C becomes "A, B и C". An "et al."
// entry is not shown as a name but ends the list with "и другие", and it makes `several` true even
// beside a single name. If it stands alone the result is empty, as there is nobody to name.
std::string Discoverers(const std::vector<std::string>& names, bool* several) {
  std::vector<std::string> shown;
  bool others = false;
  for (const std::string& n : names) {
    if (n == "et al." || n == "et al")
      others = true;
    else
      shown.push_back(EscapeHtml(n));
  }
  *several = shown.size() > 1 || others;
  if (shown.empty()) return {};
  if (others) return Join(shown, ", ") + " и другие";
  if (shown.size() == 1) return shown[0];
  // The braces build a vector of all names but the last, which is joined by "и" instead of a
  // comma. The checks above guarantee at least two names here.
  return Join({shown.begin(), shown.end() - 1}, ", ") + " и " + shown.back();
}

// The symbol must already be escaped. The span keeps the raised mass number and the symbol on one
// line.
std::string Nuclide(int massNumber, const std::string& symbol) {
  return "<span class=\"term\"><sup>" + std::to_string(massNumber) + "</sup>" + symbol + "</span>";
}

// Writes one isotope table, with the share in nature only for natural isotopes and the decay
// column only if some row fills it. The heading row and the data rows test the same two flags in
// the same order, so a new column has to be added in both places and in the count.
std::string IsotopeTableHtml(const char* title, const std::vector<IsotopeRow>& rows,
                             const std::string& symbol, bool natural) {
  // Most isotopes' decay modes are not in the data; a column of empty cells tells nothing.
  const bool decays =
      std::any_of(rows.begin(), rows.end(), [](const IsotopeRow& r) { return !r.Decays.empty(); });
  // The title cell spans the whole table: three fixed columns, up to five with both optional ones.
  const int columns = 3 + (natural ? 1 : 0) + (decays ? 1 : 0);
  std::string html = "<table class=\"data\" cellspacing=\"0\">\n<tr><th colspan=\"" +
                     std::to_string(columns) + "\">" + Text(title) + "</th></tr>\n";
  html += "<tr><th class=\"column\">Изотоп</th><th class=\"column\">Масса, а.&nbsp;е.&nbsp;м.</th>";
  if (natural) html += "<th class=\"column\">Доля в природе</th>";
  html += "<th class=\"column\">Период полураспада</th>";
  if (decays) html += "<th class=\"column\">Тип распада</th>";
  html += "</tr>\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const IsotopeRow& r = rows[i];
    html += std::string("<tr") + (i % 2 ? " class=\"even\"" : "") + "><td>" +
            Nuclide(r.MassNumber, symbol) + "</td><td>" + r.Mass + "</td>";
    if (natural) html += "<td>" + r.Abundance + "</td>";
    html += "<td>" + r.HalfLife + "</td>";
    if (decays) html += "<td>" + r.Decays + "</td>";
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

// A missing natural list is stated in words, while a missing radioactive list is passed over. The
// second title says "radioactive" only when a table of natural isotopes stands above it to be told
// apart from.
std::string IsotopesHtml(const IsotopeList& list, const std::string& symbol) {
  std::string html = "<h2>Изотопы</h2>\n";
  if (list.Natural.empty())
    html += "<p>Природных изотопов у элемента нет.</p>\n";
  else
    html += IsotopeTableHtml("Природные изотопы", list.Natural, symbol, true);
  if (!list.Radioactive.empty())
    html += IsotopeTableHtml(list.Natural.empty() ? "Самые долгоживущие изотопы"
                                                  : "Самые долгоживущие радиоактивные изотопы",
                             list.Radioactive, symbol, false);
  return html;
}

// Joins like Discoverers, "A, B и C", but does not escape: its caller escapes the finished string.
std::string Countries(const std::vector<std::string>& names) {
  if (names.empty()) return {};
  if (names.size() == 1) return names[0];
  return Join({names.begin(), names.end() - 1}, ", ") + " и " + names.back();
}

// The alt text and caption go in as they are, so callers pass escaped text or literals. Only the
// file name is escaped here.
std::string PictureHtml(const ArticlePicture& p, const std::string& alt, const std::string& caption,
                        const char* cls) {
  return std::string("<div class=\"") + cls + "\"><img src=\"" + ImageFolderMarker +
         EscapeHtml(p.FileName) + "\" width=\"" + std::to_string(p.Width) + "\" height=\"" +
         std::to_string(p.Height) + "\" alt=\"" + alt + "\">\n<div class=\"caption\">" + caption +
         "</div></div>\n";
}

}  // namespace

// The result keeps a pointer to `element`, not a copy, so `element` must outlive it. Null
// `isotopes` or `crystals` simply leave those facts empty.
ArticleFacts PrepareFacts(const TElementInfo& element, const BodrData& data,
                          std::vector<std::string>& warnings, const BodrIsotopeData* isotopes,
                          const BodrCrystalData* crystals) {
  ArticleFacts facts;
  facts.Element = &element;
  const std::string who = std::string(element.Symbol) + " (" + std::to_string(element.Number) + ")";
  // Isotopes and crystals are joined before the main data is looked up, so that the early return
  // below still carries them.
  if (isotopes) {
    auto it = isotopes->Elements.find(element.Number);
    if (it != isotopes->Elements.end()) facts.Isotopes = SelectIsotopes(it->second, who, warnings);
  }
  if (crystals) {
    auto it = crystals->Elements.find(element.Number);
    if (it != crystals->Elements.end()) facts.Crystal = DescribeCrystal(it->second, who, warnings);
  }
  auto found = data.Elements.find(element.Number);
  if (found == data.Elements.end()) {
    warnings.push_back(who + ": not in the element data; the article shows the table's facts only");
    return facts;
  }
  // A copy, because the checks below clear the fields they reject and `data` has to stay as it was
  // read.
  BodrElement e = found->second;
  // A differing symbol is only reported; the record was found by atomic number and is still used.
  if (e.Symbol != element.Symbol)
    warnings.push_back(who + ": the element data calls it \"" + e.Symbol + "\"");

  if (!e.Configuration.empty()) {
    // Gives the configuration that a noble-gas core such as [Ar] stands for. The map is keyed by
    // number, so the symbol has to be searched for.
    CoreLookup coreOf = [&data](const std::string& symbol) -> std::optional<std::string> {
      for (const auto& [number, other] : data.Elements)
        if (other.Symbol == symbol && !other.Configuration.empty()) return other.Configuration;
      return std::nullopt;
    };
    // The counts must add up to the atomic number: for iron 2 + 8 + 14 + 2 = 26. If they cannot be
    // had or do not add up, the configuration is cleared and Shells stays empty, so that
    // ArticleHtml shows neither the paragraph nor the diagram.
    std::optional<std::vector<int>> shells = ShellCounts(e.Configuration, coreOf);
    int total = 0;
    if (shells)
      for (int n : *shells) total += n;
    if (!shells) {
      warnings.push_back(who + ": electron configuration \"" + e.Configuration +
                         "\" cannot be read; left out");
      e.Configuration.clear();
    } else if (total != element.Number) {
      warnings.push_back(who + ": electron configuration \"" + e.Configuration + "\" holds " +
                         std::to_string(total) + " electrons; left out");
      e.Configuration.clear();
    } else {
      facts.Shells = *shells;
    }
  }

  std::optional<Decimal> melting = ParseDecimal(e.MeltingPoint);
  std::optional<Decimal> boiling = ParseDecimal(e.BoilingPoint);
  if (melting && boiling) {
    // Brings both figures to the finer scale so that they compare exactly as integers. With 933.47
    // and 2792 the scale is 2, and the units compared are 93347 and 279200.
    const int scale = std::max(melting->Scale, boiling->Scale);
    auto at = [scale](const Decimal& d) {
      long long v = d.Units;
      for (int i = d.Scale; i < scale; ++i) v *= 10;
      return v;
    };
    // One of the two is wrong, or the "boiling point" is really where the solid sublimes;
    // either way the pair would mislead, and the melting point is the better established.
    if (at(*boiling) < at(*melting)) {
      warnings.push_back(who + ": boiling point " + e.BoilingPoint +
                         " K lies below the melting point " + e.MeltingPoint + " K; left out");
      e.BoilingPoint.clear();
    }
  }
  if (auto origin = NameOriginRussian(element.Number, e.NameOrigin, who, warnings))
    facts.NameOrigin = *origin;
  for (const std::string& code : e.DiscoveryCountries) {
    std::string country = CountryRussian(code);
    if (country.empty())
      warnings.push_back(who + ": discovery country \"" + code + "\" is not known; left out");
    else
      facts.Countries.push_back(country);
  }
  // Must come last, since `e` is empty of its contents after the move. A filled Data also tells
  // ArticleHtml that the element was found.
  facts.Data = std::move(e);
  return facts;
}

// Needs facts.Element to be set, as it is dereferenced without a test. The floating pictures come
// before the text they stand beside, and a "clear" block ends each group of them.
std::string ArticleHtml(const ArticleFacts& facts) {
  const TElementInfo& e = *facts.Element;
  const TablePlace place = PlaceInTable(e.Number);
  const std::string name = Text(e.NameRus);
  const std::string latin = Text(e.NameLat);
  const std::string symbol = Text(e.Symbol);
  // A null pointer here stands for "no element data" and switches off the sections on the atom,
  // the simple substance and the history.
  const BodrElement* data = facts.Data ? &*facts.Data : nullptr;
  std::optional<ElectronConfiguration> config;
  if (data && !data->Configuration.empty()) config = ParseConfiguration(data->Configuration);

  std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"windows-1251\">\n";
  html += "<title>" + name + "</title>\n" + kStyle + "\n</head>\n<body>\n";

  if (facts.Cell) html += PictureHtml(*facts.Cell, symbol, "Клетка в таблице", "cell");
  html += "<h1>" + name + "</h1>\n";
  html += "<p><b>" + name + "</b> (лат. <i>" + latin + "</i>) — химический элемент с символом <b>" +
          symbol + "</b> и атомным номером " + std::to_string(e.Number) + ". " +
          PlaceSentence(e, place);
  if (std::string note = NoteSentence(e); !note.empty()) html += " " + note;
  html += "</p>\n<div class=\"clear\"></div>\n";

  // The diagram needs shell counts as well as a picture, so that it is not shown for a
  // configuration PrepareFacts rejected.
  if (facts.ShellDiagram && !facts.Shells.empty())
    html += PictureHtml(*facts.ShellDiagram, symbol, "Строение электронной оболочки", "figure");
  if (facts.Place) html += PictureHtml(*facts.Place, symbol, "Место в таблице", "figure");
  // Repeats the two conditions above: the block is needed as soon as either picture was written.
  if (facts.Place || (facts.ShellDiagram && !facts.Shells.empty()))
    html += "<div class=\"clear\"></div>\n";
  if (!facts.Shells.empty()) html += "<p>" + ShellsParagraph(facts.Shells, config) + "</p>\n";
  if (!facts.NameOrigin.empty())
    html += "<p><b>Происхождение названия.</b> " + facts.NameOrigin + "</p>\n";

  // Sections are opened without checking for content; Table drops the ones that stay empty.
  Table table;
  table.Section("Место в периодической системе");
  table.Row("Атомный номер", std::to_string(e.Number));
  table.Row("Символ", symbol);
  table.Row("Латинское название", latin);
  table.Row("Период", std::to_string(place.Period));
  table.Row("Группа", RomanNumeral(place.Group));
  if (place.Series == TableSeries::Lanthanides)
    table.Row("Ряд", "лантаноиды");
  else if (place.Series == TableSeries::Actinides)
    table.Row("Ряд", "актиноиды");
  else
    table.Row("Подгруппа", place.MainSubgroup ? "главная" : "побочная");
  if (char letter = FamilyLetter(e.Family))
    table.Row("Электронное семейство", std::string(1, letter) + "-элементы");

  if (data) {
    table.Section("Атом");
    table.Row("Атомная масса", Mass(data->Mass));
    if (config) table.Row("Электронная конфигурация", ConfigurationHtml(*config));
    if (auto v = DecimalComma(data->Electronegativity))
      table.Row("Электроотрицательность (по Полингу)", *v);
    if (auto v = AngstromToPicometres(data->RadiusCovalent))
      table.Row("Ковалентный радиус", WithUnit(*v, "пм"));
    if (auto v = AngstromToPicometres(data->RadiusVdW))
      table.Row("Ван-дер-ваальсов радиус", WithUnit(*v, "пм"));
    if (auto v = DecimalComma(data->Ionization))
      table.Row("Первая энергия ионизации", WithUnit(*v, "эВ"));
    if (auto v = DecimalComma(data->ElectronAffinity))
      table.Row("Сродство к электрону", WithUnit(*v, "эВ"));

    table.Section("Простое вещество");
    table.Row("Температура плавления", Temperature(data->MeltingPoint));
    table.Row("Температура кипения", Temperature(data->BoilingPoint));
    if (auto v = DecimalComma(data->Density)) table.Row("Плотность", WithUnit(*v, "г/см³"));
  }
  // Stands outside the tests of `data` because the crystal facts come from a separate source and
  // may exist without it.
  if (facts.Crystal) {
    table.Section("Кристаллическая структура");
    table.Row("Кристаллическая решётка", facts.Crystal->Lattice);
    table.Row("Пространственная группа", facts.Crystal->SpaceGroup);
    table.Row("Параметры ячейки", facts.Crystal->Edges);
    table.Row("Углы ячейки", facts.Crystal->Angles);
  }
  if (data) {
    table.Section("История");
    // Tests whether a year is present, not its value: year 0 passes and is shown as "known since
    // antiquity".
    if (data->DiscoveryYear)
      table.Row("Год открытия", *data->DiscoveryYear == 0
                                    ? std::string("элемент известен с древности")
                                    : std::to_string(*data->DiscoveryYear));
    bool several = false;
    // Has to run before the row is built, because it sets `several`, which chooses between the
    // singular and plural label.
    std::string people = Discoverers(data->Discoverers, &several);
    table.Row(several ? "Первооткрыватели" : "Первооткрыватель", people);
    table.Row(facts.Countries.size() > 1 ? "Страны открытия" : "Страна открытия",
              EscapeHtml(Countries(facts.Countries)));
  }
  html += table.Html();
  if (facts.Isotopes) html += IsotopesHtml(*facts.Isotopes, symbol);
  html += "</body>\n</html>\n";
  return html;
}

std::string BlankHtml() {
  return "<!DOCTYPE html>\n<html>\n<head>\n<title></title>\n</head>\n<body>\n</body>\n</html>\n";
}
