/*
 * Reads the elements' properties from an XML file into records keyed by atomic number. The loop
 * gathers the children of one atom into a map of raw fields, and AddElement turns that map into a
 * record at the atom's end tag, so the order of the children does not matter. Numbers are checked
 * but kept as the text the file gives, and an empty string means there is no usable figure. A bad
 * value costs only that value and adds a warning, whereas a broken file or a repeated atomic
 * number throws.
 */
#include "tools/articles/BodrElements.h"

#include <stdexcept>

#include <QFile>
#include <QString>
#include <QXmlStreamReader>

#include "tools/articles/RussianText.h"

namespace {

// One child of an atom as read, before its meaning is known. Delimiter is empty unless the XML
// names one.
struct Field {
  QString Text;
  QString Delimiter;
};

std::string Utf8(const QString& s) {
  return s.toStdString();
}

// Every quantity the articles show is positive by nature; the data writes 0 where it has no
// measurement (astatine's ionization energy, for one), so such a value counts as missing.
std::string PositiveDecimal(const std::map<QString, Field>& fields, const char* key,
                            const std::string& where, std::vector<std::string>& warnings) {
  auto it = fields.find(QString::fromLatin1(key));
  // An absent field is ordinary and gives no warning; only text that is not a number is reported.
  if (it == fields.end()) return {};
  std::string text = Utf8(it->second.Text.trimmed());
  std::optional<Decimal> d = ParseDecimal(text);
  if (!d) {
    warnings.push_back(where + ": " + key + " \"" + text + "\" is not a number; left out");
    return {};
  }
  // Negative values are dropped along with zero, also without a warning. The original text is
  // returned, so its digits stay as written.
  return d->Units > 0 ? text : std::string();
}

// The electron affinity is the one figure the data may give below zero (nitrogen's anion is
// unbound); a zero stands for "no measurement" here too.
std::string NonZeroDecimal(const std::map<QString, Field>& fields, const char* key,
                           const std::string& where, std::vector<std::string>& warnings) {
  auto it = fields.find(QString::fromLatin1(key));
  if (it == fields.end()) return {};
  std::string text = Utf8(it->second.Text.trimmed());
  std::optional<Decimal> d = ParseDecimal(text);
  if (!d) {
    warnings.push_back(where + ": " + key + " \"" + text + "\" is not a number; left out");
    return {};
  }
  return d->Units != 0 ? text : std::string();
}

// Splits at the field's delimiter, tidies the white space and drops empty parts and the word
// "None". With the delimiter ";", the text "A; None;B" gives A and B.
std::vector<std::string> SplitNames(const Field& field) {
  // An array without a delimiter holds one name: "C. Cavendish" is not two entries.
  QStringList parts =
      field.Delimiter.isEmpty() ? QStringList{field.Text} : field.Text.split(field.Delimiter);
  std::vector<std::string> names;
  for (const QString& part : parts) {
    QString name = part.simplified();
    if (!name.isEmpty() && name != QLatin1String("None")) names.push_back(Utf8(name));
  }
  return names;
}

// Converts the fields of one finished atom. `line` is that of its start tag and is used where no
// atomic number can identify the atom, or where the number is a repeat.
void AddElement(const std::map<QString, Field>& fields, BodrData& data, const QString& fileName,
                qint64 line) {
  // Gives an empty string for an absent field, so the callers need no test of their own.
  auto text = [&](const char* key) {
    auto it = fields.find(QString::fromLatin1(key));
    return it == fields.end() ? QString() : it->second.Text.trimmed();
  };
  bool ok = false;
  int number = text("atomicNumber").toInt(&ok);
  if (!ok) {
    data.Warnings.push_back(Utf8(fileName) + ":" + std::to_string(line) +
                            ": an atom without an atomic number; skipped");
    return;
  }
  // Fatal, unlike a missing number: with two records for one element there is no telling which to
  // keep.
  if (data.Elements.count(number) != 0)
    throw std::runtime_error(Utf8(fileName) + ":" + std::to_string(line) + ": atomic number " +
                             std::to_string(number) + " given twice");

  BodrElement e;
  e.Number = number;
  e.Symbol = Utf8(text("symbol"));
  std::string where = Utf8(fileName) + ": element " + std::to_string(number);
  auto& w = data.Warnings;
  e.Mass = PositiveDecimal(fields, "mass", where, w);
  e.Configuration = Utf8(text("electronicConfiguration").simplified());
  e.Electronegativity = PositiveDecimal(fields, "electronegativityPauling", where, w);
  e.RadiusCovalent = PositiveDecimal(fields, "radiusCovalent", where, w);
  e.RadiusVdW = PositiveDecimal(fields, "radiusVDW", where, w);
  e.Ionization = PositiveDecimal(fields, "ionization", where, w);
  e.MeltingPoint = PositiveDecimal(fields, "meltingpoint", where, w);
  e.BoilingPoint = PositiveDecimal(fields, "boilingpoint", where, w);
  e.Density = PositiveDecimal(fields, "density", where, w);

  QString year = text("discoveryDate");
  if (!year.isEmpty()) {
    int y = year.toInt(&ok);
    // Year 0 is accepted on purpose, as the article shows it as "known since antiquity". An absent
    // date leaves DiscoveryYear unset, which is a different case.
    if (ok && y >= 0)
      e.DiscoveryYear = y;
    else
      w.push_back(where + ": discoveryDate \"" + Utf8(year) + "\" is not a year; left out");
  }
  e.ElectronAffinity = NonZeroDecimal(fields, "electronAffinity", where, w);
  e.NameOrigin = Utf8(text("nameOrigin").simplified());
  auto countries = fields.find(QStringLiteral("discoveryCountry"));
  if (countries != fields.end()) {
    // One code without a delimiter, or a list; "ancient" says no country can be named.
    Field f = countries->second;
    // Some lists may come without naming their delimiter: "GB,SE" must give two codes, not one.
    // The change is made to the copy, not to the gathered fields.
    if (f.Delimiter.isEmpty() && f.Text.contains(QLatin1Char(',')))
      f.Delimiter = QStringLiteral(",");
    for (const std::string& code : SplitNames(f))
      if (code != "ancient") e.DiscoveryCountries.push_back(code);
  }
  auto names = fields.find(QStringLiteral("discoverers"));
  if (names != fields.end()) e.Discoverers = SplitNames(names->second);
  // Moves the record into the map, so `e` must not be used after this. The number is known to be
  // new from the check above.
  data.Elements.emplace(number, std::move(e));
}

}  // namespace

// Throws std::runtime_error when the file cannot be opened or parsed, or holds no usable atom.
// Lesser faults are listed in the result's Warnings.
BodrData ReadBodrElements(const std::string& fileName) {
  QString name = QString::fromStdString(fileName);
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error(fileName + ": " + Utf8(file.errorString()));

  BodrData data;
  QXmlStreamReader xml(&file);
  std::map<QString, Field> fields;
  bool inAtom = false;
  qint64 atomLine = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      if (xml.name() == QLatin1String("atom")) {
        inAtom = true;
        // Remembered now, because by the end tag the reader has moved on to a later line.
        atomLine = xml.lineNumber();
        // Without this, a property missing from this atom would be taken from the previous one.
        fields.clear();
        continue;
      }
      if (!inAtom) continue;
      QString key = xml.attributes().value(QLatin1String("dictRef")).toString();
      // "bo:mass" becomes "mass", the form in which AddElement looks the fields up.
      if (key.startsWith(QLatin1String("bo:"))) key = key.mid(3);
      if (xml.name() == QLatin1String("label")) {
        // A label carries its value in an attribute, not as element text, so the rest of the
        // element is skipped.
        fields[key].Text = xml.attributes().value(QLatin1String("value")).toString();
        xml.skipCurrentElement();
      } else {
        Field f;
        // Attributes have to be read first, since readElementText moves the reader on to the end
        // tag.
        f.Delimiter = xml.attributes().value(QLatin1String("delimiter")).toString();
        // Text inside nested elements is ignored here instead of being treated as an error.
        f.Text = xml.readElementText(QXmlStreamReader::SkipChildElements);
        // If a key is repeated within an atom, the last value replaces the earlier ones. Elements
        // without a dictRef are read past and dropped.
        if (!key.isEmpty()) fields[key] = f;
      }
    } else if (xml.isEndElement() && xml.name() == QLatin1String("atom")) {
      inAtom = false;
      AddElement(fields, data, name, atomLine);
    }
  }
  // A format error also ends the loop, so it is tested before the result is used; the atoms read
  // up to that point are discarded with the throw.
  if (xml.hasError())
    throw std::runtime_error(fileName + ":" + std::to_string(xml.lineNumber()) + ":" +
                             std::to_string(xml.columnNumber()) + ": " + Utf8(xml.errorString()));
  if (data.Elements.empty()) throw std::runtime_error(fileName + ": no elements in the file");
  return data;
}
