// Reading the Blue Obelisk element file: what is kept, what counts as missing, what is refused.

#include <gtest/gtest.h>

#include <stdexcept>

#include <QFile>
#include <QTemporaryDir>

#include "tools/articles/BodrElements.h"

namespace {

// Feeds small hand-written XML files to the reader and checks the records, warnings and exceptions
// that come back. Each fixture test passes its atoms to Write, which wraps them in this header and
// a closing tag, saves them in a temporary directory and returns the path for ReadBodrElements.
// Doubtful values inside an atom lead to empty fields, some with a warning, while a fault in the
// file as a whole throws. The last test reads the real data file instead.
const char* kHead = R"(<?xml version="1.0" encoding="utf-8"?>
<list id="chemicalElement" xmlns="http://www.xml-cml.org/schema"
      xmlns:xml="http://www.w3.org/XML/1998/namespace">
)";

class BodrFile : public testing::Test {
 protected:
  // Passing false for close leaves the list open, which imitates a file cut short. The QFile is
  // flushed and closed when this returns, so the reader sees the whole text. A second call within
  // a test overwrites the first file.
  std::string Write(const std::string& atoms, bool close = true) {
    std::string text = kHead + atoms + (close ? "</list>\n" : "");
    QString name = dir_.filePath(QStringLiteral("elements.xml"));
    QFile f(name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
    return name.toStdString();
  }
  // GoogleTest builds a new fixture for each test, so each gets its own directory, removed when
  // the test ends.
  QTemporaryDir dir_;
};

// Figures stay as text and are compared as text: going through a floating-point number could
// change how 0.0001785 or 4.002602 is written. A property the atom lacks is an empty string.
TEST_F(BodrFile, KeepsTheDatasOwnDigitsAndNames) {
  BodrData data = ReadBodrElements(Write(R"(
  <atom id="He">
    <scalar dataType="xsd:Integer" dictRef="bo:atomicNumber">2</scalar>
    <label dictRef="bo:symbol" value="He" />
    <scalar dataType="xsd:float" dictRef="bo:mass" units="units:atmass">4.002602</scalar>
    <scalar dataType="xsd:float" dictRef="bo:ionization" units="units:ev">24.5874</scalar>
    <scalar dataType="xsd:float" dictRef="bo:radiusCovalent" units="units:ang">0.32</scalar>
    <scalar dataType="xsd:float" dictRef="bo:radiusVDW" units="units:ang">1.4</scalar>
    <scalar dataType="xsd:float" dictRef="bo:boilingpoint"  units="siUnits:kelvin">4.216</scalar>
    <scalar dataType="xsd:float" dictRef="bo:meltingpoint"  units="siUnits:kelvin">0.95</scalar>
    <scalar dataType="xsd:float" dictRef="bo:density">0.0001785</scalar>
    <scalar dataType="xsd:date" dictRef="bo:discoveryDate">1895</scalar>
    <array dataType="xsd:string" delimiter=";" size="2" dictRef="bo:discoverers">P. J. Janssen;J. N. Lockyer</array>
    <scalar dataType="xsd:string" dictRef="bo:electronicConfiguration">1s2</scalar>
  </atom>
  <atom id="C">
    <scalar dataType="xsd:Integer" dictRef="bo:atomicNumber">6</scalar>
    <label dictRef="bo:symbol" value="C" />
    <scalar dataType="xsd:float" dictRef="bo:electronegativityPauling">2.55</scalar>
    <scalar dataType="xsd:date" dictRef="bo:discoveryDate">0</scalar>
    <array dataType="xsd:string" dictRef="bo:discoverers">C. Cavendish</array>
  </atom>
)"));
  EXPECT_TRUE(data.Warnings.empty());
  ASSERT_EQ(data.Elements.size(), 2u);
  const BodrElement& he = data.Elements.at(2);
  EXPECT_EQ(he.Symbol, "He");
  EXPECT_EQ(he.Mass, "4.002602");
  EXPECT_EQ(he.Ionization, "24.5874");
  EXPECT_EQ(he.RadiusCovalent, "0.32");
  EXPECT_EQ(he.RadiusVdW, "1.4");
  EXPECT_EQ(he.MeltingPoint, "0.95");
  EXPECT_EQ(he.BoilingPoint, "4.216");
  EXPECT_EQ(he.Density, "0.0001785");
  EXPECT_EQ(he.Configuration, "1s2");
  EXPECT_EQ(he.Electronegativity, "");
  EXPECT_EQ(he.DiscoveryYear, 1895);
  EXPECT_EQ(he.Discoverers, (std::vector<std::string>{"P. J. Janssen", "J. N. Lockyer"}));

  const BodrElement& c = data.Elements.at(6);
  EXPECT_EQ(c.Electronegativity, "2.55");
  // Zero is kept as a year and, as the empty warning list above shows, raises no complaint.
  EXPECT_EQ(c.DiscoveryYear, 0);
  // Without a delimiter the array is one name, spaces and all.
  EXPECT_EQ(c.Discoverers, (std::vector<std::string>{"C. Cavendish"}));
  EXPECT_EQ(c.Mass, "");
}

// The two warnings come from "about 575" and "soon". The digits in "about 575" are not salvaged,
// and "None" gives an empty list of discoverers, not a person of that name.
TEST_F(BodrFile, ZeroAndNonsenseCountAsMissing) {
  BodrData data = ReadBodrElements(Write(R"(
  <atom id="At">
    <scalar dictRef="bo:atomicNumber">85</scalar>
    <label dictRef="bo:symbol" value="At" />
    <scalar dictRef="bo:ionization">0</scalar>
    <scalar dictRef="bo:meltingpoint">about 575</scalar>
    <scalar dictRef="bo:discoveryDate">soon</scalar>
    <array dataType="xsd:string" dictRef="bo:discoverers">None</array>
  </atom>
)"));
  const BodrElement& at = data.Elements.at(85);
  EXPECT_EQ(at.Ionization, "");
  EXPECT_EQ(at.MeltingPoint, "");
  EXPECT_FALSE(at.DiscoveryYear);
  EXPECT_TRUE(at.Discoverers.empty());
  // Zero is the data's way of saying "unknown"; a word where a number belongs is a fault.
  EXPECT_EQ(data.Warnings.size(), 2u);
}

TEST_F(BodrFile, RefusesABrokenFileWithItsPosition) {
  std::string name = Write(R"(
  <atom id="H">
    <scalar dictRef="bo:atomicNumber">1</scalar>
  </atom>
  <atom id="He">
    <scalar dictRef="bo:atomicNumber">2</scalar>
)",
                           false);
  // EXPECT_THROW checks only the type, so the exception is caught by hand to look for the path and
  // the colon that precedes the position.
  try {
    ReadBodrElements(name);
    FAIL() << "a truncated file was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(name + ":"), std::string::npos) << e.what();
  }
}

// Records are keyed by atomic number, so accepting the second atom would silently lose one of the
// two.
TEST_F(BodrFile, RefusesAnAtomicNumberGivenTwice) {
  std::string name = Write(R"(
  <atom><scalar dictRef="bo:atomicNumber">1</scalar></atom>
  <atom><scalar dictRef="bo:atomicNumber">1</scalar></atom>
)");
  EXPECT_THROW(ReadBodrElements(name), std::runtime_error);
}

TEST_F(BodrFile, RefusesAMissingOrEmptyFile) {
  EXPECT_THROW(ReadBodrElements(dir_.filePath(QStringLiteral("none.xml")).toStdString()),
               std::runtime_error);
  // This file is well-formed XML, header and closing tag included; it counts as empty because it
  // has no atoms.
  EXPECT_THROW(ReadBodrElements(Write("")), std::runtime_error);
}

// Entries beyond 109 are allowed. Iron's configuration is the very string that Iron() in
// ArticleLogicTest.cpp uses.
TEST(BodrInstalled, HoldsTheElementsTheArticlesNeed) {
  BodrData data = ReadBodrElements(PELORIN_BODR_ELEMENTS);
  for (int n = 1; n <= 109; ++n) EXPECT_EQ(data.Elements.count(n), 1u) << n;
  EXPECT_EQ(data.Elements.at(26).Symbol, "Fe");
  EXPECT_EQ(data.Elements.at(26).Configuration, "Ar 3d6 4s2");
}

}  // namespace
