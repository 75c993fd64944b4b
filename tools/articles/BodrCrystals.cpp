/*
 * Reads the space-group symbols and the elements' crystal structures from two XML files. The
 * groups are read first, because ReadBodrCrystals takes their map to give each structure its
 * symbol. Both readers walk the XML token by token. A file that cannot be opened or parsed, or
 * yields nothing, throws; a single unusable structure only adds a warning and is skipped.
 */
#include "tools/articles/BodrCrystals.h"

#include <stdexcept>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>

namespace {

std::string Utf8(const QString& s) {
  return s.toStdString();
}

// Takes the file by reference because a QFile cannot be copied, and the reader goes on using the
// same open object.
void Open(QFile& file, const std::string& fileName) {
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error(fileName + ": " + Utf8(file.errorString()));
}

// Call it after the reading loop: atEnd() is true after a format error as well as at the real end,
// so only this test tells them apart.
void ThrowOnError(const QXmlStreamReader& xml, const std::string& fileName) {
  if (xml.hasError())
    throw std::runtime_error(fileName + ":" + std::to_string(xml.lineNumber()) + ":" +
                             std::to_string(xml.columnNumber()) + ": " + Utf8(xml.errorString()));
}

}  // namespace

std::map<int, std::string> ReadBodrSpaceGroups(const std::string& fileName) {
  QFile file(QString::fromStdString(fileName));
  Open(file, fileName);
  std::map<int, std::string> groups;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement() || xml.name() != QLatin1String("group")) continue;
    bool ok = false;
    const int number = xml.attributes().value(QLatin1String("id")).toInt(&ok);
    // Groups with several settings repeat their number; the first one stored wins. Numbers outside
    // 1 to 230 are passed over without a warning.
    if (!ok || number < 1 || number > 230 || groups.count(number) != 0) continue;
    QString symbol = xml.attributes().value(QLatin1String("HMs")).toString();
    if (symbol.isEmpty()) symbol = xml.attributes().value(QLatin1String("HM")).toString();
    // Keeps what stands before the first colon: "F d -3 m:1" becomes "F d -3 m".
    symbol = symbol.section(QLatin1Char(':'), 0, 0).simplified();
    // An empty symbol is not stored, so a later setting of the same group can still supply one.
    if (!symbol.isEmpty()) groups[number] = Utf8(symbol);
  }
  ThrowOnError(xml, fileName);
  if (groups.empty()) throw std::runtime_error(fileName + ": no space groups in the file");
  return groups;
}

BodrCrystalData ReadBodrCrystals(const std::string& fileName,
                                 const std::map<int, std::string>& spaceGroups) {
  QFile file(QString::fromStdString(fileName));
  Open(file, fileName);
  BodrCrystalData data;
  QXmlStreamReader xml(&file);
  // A structure is named by the element's symbol and number: "Fe26".
  static const QRegularExpression kId(QStringLiteral("^([A-Z][a-z]{0,2})([0-9]+)$"));
  BodrCrystal crystal;
  QString id;
  bool inMolecule = false;
  // Gives the line the reader has reached, which for the warnings below is that of the structure's
  // end tag.
  auto where = [&] { return fileName + ":" + std::to_string(xml.lineNumber()); };
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const auto attr = xml.attributes();
      if (xml.name() == QLatin1String("molecule")) {
        inMolecule = true;
        // Starts from a blank record, so that values missing from this structure are not inherited
        // from the one before.
        crystal = BodrCrystal{};
        id = attr.value(QLatin1String("id")).toString();
        QRegularExpressionMatch m = kId.match(id);
        // For "Fe26" the second capture is 26. An id of another form leaves Number at 0, which the
        // end tag rejects.
        if (m.hasMatch()) crystal.Number = m.captured(2).toInt();
      } else if (inMolecule && xml.name() == QLatin1String("scalar")) {
        const QString title = attr.value(QLatin1String("title")).toString();
        // Moves the reader to the scalar's end tag. A child element inside the scalar counts as a
        // format error, which ends the loop and is thrown below.
        const std::string value = Utf8(xml.readElementText().trimmed());
        if (title == QLatin1String("a"))
          crystal.A = value;
        else if (title == QLatin1String("b"))
          crystal.B = value;
        else if (title == QLatin1String("c"))
          crystal.C = value;
        else if (title == QLatin1String("alpha"))
          crystal.Alpha = value;
        else if (title == QLatin1String("beta"))
          crystal.Beta = value;
        else if (title == QLatin1String("gamma"))
          crystal.Gamma = value;
      } else if (inMolecule && xml.name() == QLatin1String("symmetry")) {
        // A missing or unreadable number becomes 0 and so fails the range check at the end tag.
        crystal.SpaceGroup = attr.value(QLatin1String("spaceGroup")).toInt();
      }
    } else if (xml.isEndElement() && xml.name() == QLatin1String("molecule")) {
      inMolecule = false;
      if (crystal.Number < 1) {
        data.Warnings.push_back(where() + ": structure \"" + Utf8(id) +
                                "\" names no element; skipped");
        continue;
      }
      if (crystal.SpaceGroup < 1 || crystal.SpaceGroup > 230) {
        data.Warnings.push_back(where() + ": structure \"" + Utf8(id) +
                                "\" has no space group from 1 to 230; skipped");
        continue;
      }
      // The first structure of an element is kept, in file order.
      if (data.Elements.count(crystal.Number) != 0) {
        data.Warnings.push_back(where() + ": a second structure for element " +
                                std::to_string(crystal.Number) + "; skipped");
        continue;
      }
      if (auto g = spaceGroups.find(crystal.SpaceGroup); g != spaceGroups.end())
        crystal.SpaceGroupSymbol = g->second;
      data.Elements[crystal.Number] = crystal;
    }
  }
  ThrowOnError(xml, fileName);
  if (data.Elements.empty()) throw std::runtime_error(fileName + ": no structures in the file");
  return data;
}
