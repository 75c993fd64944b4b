/*
 * Streams isotopes out of an XML file and turns each into a typed record. ReadBodrIsotopes clears
 * its scalar map at an isotope's start tag, fills it from the scalars inside, and passes it to
 * AddIsotope at the end tag. An isotope without usable numbers is skipped with a warning, and a
 * half-life in an unknown unit costs only the half-life. A file that cannot be opened, is
 * malformed or yields no isotope throws.
 */
#include "tools/articles/BodrIsotopes.h"

#include <stdexcept>

#include <QFile>
#include <QString>
#include <QXmlStreamReader>

namespace {

std::string Utf8(const QString& s) {
  return s.toStdString();
}

struct ModeName {
  const char* Key;
  DecayMode Mode;
};
constexpr ModeName kModes[] = {{"alpha", DecayMode::Alpha},
                               {"betaminus", DecayMode::BetaMinus},
                               {"betaplus", DecayMode::BetaPlus},
                               {"ec", DecayMode::ElectronCapture}};

struct Scalar {
  QString Text;
  QString Units;
};

void AddIsotope(const QString& id, const QString& massNumber, const std::map<QString, Scalar>& s,
                BodrIsotopeData& data, const std::string& where) {
  // An absent scalar reads as an empty string, which toInt rejects, so a missing atomic number
  // ends in the warning below.
  auto text = [&](const char* key) {
    auto it = s.find(QString::fromLatin1(key));
    return it == s.end() ? QString() : it->second.Text.trimmed();
  };
  bool okZ = false, okA = false;
  BodrIsotope iso;
  iso.Number = text("atomicNumber").toInt(&okZ);
  iso.MassNumber = massNumber.toInt(&okA);
  if (!okZ || !okA || iso.Number < 1 || iso.MassNumber < iso.Number) {
    data.Warnings.push_back(where + ": isotope " + Utf8(id) +
                            " without a usable atomic or mass number; skipped");
    return;
  }
  iso.ExactMass = Utf8(text("exactMass"));
  iso.Abundance = Utf8(text("relativeAbundance"));
  iso.HalfLife = Utf8(text("halfLife"));
  if (!iso.HalfLife.empty()) {
    // The key must be in the map here, since its text was not empty, so at() cannot throw.
    const QString units = s.at(QStringLiteral("halfLife")).Units;
    if (units == QLatin1String("units:y")) {
      iso.Unit = HalfLifeUnit::Years;
    } else if (units == QLatin1String("siUnits:s")) {
      iso.Unit = HalfLifeUnit::Seconds;
    } else {
      data.Warnings.push_back(where + ": isotope " + Utf8(id) + ": half-life in unknown unit \"" +
                              Utf8(units) + "\"; left out");
      iso.HalfLife.clear();
    }
  }
  // Decays are stored in the order of kModes, since the scalar map does not keep the file's order.
  for (const ModeName& m : kModes) {
    // A mode is named by its energy, which may be empty, or by its likeliness alone.
    const QString energy = QString::fromLatin1(m.Key) + QLatin1String("Decay");
    const QString likeliness = energy + QLatin1String("Likeliness");
    if (s.count(energy) == 0 && s.count(likeliness) == 0) continue;
    IsotopeDecay d;
    d.Mode = m.Mode;
    if (auto it = s.find(likeliness); it != s.end()) d.Likeliness = Utf8(it->second.Text.trimmed());
    iso.Decays.push_back(d);
  }
  // std::move only casts, so iso.Number is still intact when it picks the list.
  data.Elements[iso.Number].push_back(std::move(iso));
}

}  // namespace

BodrIsotopeData ReadBodrIsotopes(const std::string& fileName) {
  const QString name = QString::fromStdString(fileName);
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error(fileName + ": " + Utf8(file.errorString()));

  BodrIsotopeData data;
  QXmlStreamReader xml(&file);
  std::map<QString, Scalar> scalars;
  QString id, massNumber;
  bool inIsotope = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      if (xml.name() == QLatin1String("isotope")) {
        inIsotope = true;
        scalars.clear();
        id = xml.attributes().value(QLatin1String("id")).toString();
        massNumber = xml.attributes().value(QLatin1String("number")).toString();
        continue;
      }
      if (!inIsotope || xml.name() != QLatin1String("scalar")) continue;
      QString key = xml.attributes().value(QLatin1String("dictRef")).toString();
      if (key.startsWith(QLatin1String("bo:"))) key = key.mid(3);
      Scalar sc;
      // The units are read first because readElementText moves the reader on to the scalar's end
      // tag.
      sc.Units = xml.attributes().value(QLatin1String("units")).toString();
      sc.Text = xml.readElementText(QXmlStreamReader::SkipChildElements);
      // A key given twice in one isotope keeps its last value.
      if (!key.isEmpty()) scalars[key] = sc;
    } else if (xml.isEndElement() && xml.name() == QLatin1String("isotope")) {
      inIsotope = false;
      AddIsotope(id, massNumber, scalars, data, fileName + ":" + std::to_string(xml.lineNumber()));
    }
  }
  // atEnd() is also true after a parse error, so a malformed file leaves the loop normally and is
  // only told apart here.
  if (xml.hasError())
    throw std::runtime_error(fileName + ":" + std::to_string(xml.lineNumber()) + ":" +
                             std::to_string(xml.columnNumber()) + ": " + Utf8(xml.errorString()));
  if (data.Elements.empty()) throw std::runtime_error(fileName + ": no isotopes in the file");
  return data;
}
