// The program folder as pelorin-articles leaves it: the files the article window and the
// article import read, in the form they read them, holding the data's figures and no others.

#include <gtest/gtest.h>

#include <ostream>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "elements/VyrPTMConst.h"
#include "platform/vcl/CodePage1251.h"
#include "tools/articles/BodrElements.h"

namespace {

// Checks two kinds of folder: the one at PELORIN_APPDIR, read as it stands, and temporary ones
// that Generate fills by running the generator as a separate process. The fixture's tests read an
// article's bytes, mostly turn them into UTF-8 and search them for HTML fragments, taking what to
// expect from literals, the program's element table or the element data. That data is read before
// a suite's first test into one static member that the tests only read. The GeneratorRun tests
// write their own input files first, then judge the exit code, the error text and the files left
// behind.
struct GeneratorResult {
  int ExitCode = -1;
  std::string Errors;
};

// Hands the arguments over as a list, with no shell between, so paths with spaces need no quoting.
// The call blocks until the process ends, so a caller can look at the output folder at once.
GeneratorResult Generate(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(PELORIN_ARTICLES_EXE), args);
  GeneratorResult r;
  // waitForFinished is false after two minutes and also when the program could not be started; the
  // exit status catches a crash. In these cases ExitCode stays -1, which matches none of the codes
  // 0, 1 and 2 the tests expect.
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
    p.kill();
    r.Errors = "the generator did not finish";
    return r;
  }
  r.ExitCode = p.exitCode();
  r.Errors = p.readAllStandardError().toStdString();
  return r;
}

// Opened without the Text flag, so CR LF pairs arrive as they are on disk. A file that cannot be
// opened gives the same empty string as an empty one, which is why tests about absence ask
// QFile::exists instead.
std::string ReadBytes(const QString& name) {
  QFile f(name);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

// Returns void because a fatal gtest assertion can stand only in such a function; it leaves this
// helper, not the calling test. The file is closed when f goes out of scope, so the bytes are on
// disk before the generator starts.
void WriteBytes(const QString& name, const std::string& bytes) {
  // QFile creates a file but not its parent folders, and the temporary folder starts without
  // app/elem and app/Articles.
  QDir().mkpath(QFileInfo(name).path());
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A byte-for-byte search that respects case, so both sides must be in the same encoding; articles
// are converted to UTF-8 to match the literals here.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The program folder the build made, so what is checked is what ships.
class GeneratedFolder : public testing::Test {
 protected:
  // Inherited by ArticleSections, which gtest treats as a suite of its own, so the same static
  // member is filled again for that suite.
  static void SetUpTestSuite() { data_ = ReadBodrElements(PELORIN_BODR_ELEMENTS); }
  static QString Path(const QString& relative) {
    return QDir(QStringLiteral(PELORIN_APPDIR)).filePath(relative);
  }
  // Gives the article as UTF-8. Tests about the stored bytes themselves use ReadBytes directly.
  static std::string Article(int n) {
    return Cp1251ToUtf8(ReadBytes(Path(QStringLiteral("Articles/%1.html").arg(n))));
  }

  static inline BodrData data_;
};

TEST_F(GeneratedFolder, EveryArticleIsCodePage1251WithCrLfLineEnds) {
  // The exact count, together with the loop finding each number from 1 to ElementCount, means that
  // no other file may lie in the folder.
  ASSERT_EQ(QDir(Path(QStringLiteral("Articles"))).entryList(QDir::Files).size(), ElementCount);
  for (int n = 1; n <= ElementCount; ++n) {
    std::string bytes = ReadBytes(Path(QStringLiteral("Articles/%1.html").arg(n)));
    // Must come before the substr below: with fewer than two bytes, size() - 2 would wrap round to
    // a huge position and substr would throw.
    ASSERT_GE(bytes.size(), 2u) << n;
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << n;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // Where char is signed, 0x98 would be negative, and both the comparison with 0x20 and the
      // one with 0x98 would go wrong.
      unsigned char b = static_cast<unsigned char>(bytes[i]);
      // The pair is checked from both sides: this half finds a line feed without its carriage
      // return, the next a carriage return without its line feed. The index test comes first, so
      // nothing outside the string is read.
      if (b == '\n') {
        ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << n << " at " << i;
      }
      if (b == '\r') {
        ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << n << " at " << i;
      }
      // 0x98 is the one byte the code page leaves unassigned.
      ASSERT_TRUE(b >= 0x20 || b == '\r' || b == '\n') << n << " byte " << int(b) << " at " << i;
      ASSERT_NE(b, 0x98) << n << " at " << i;
    }
  }
}

TEST_F(GeneratedFolder, EveryArticleNamesItsElement) {
  for (int n = 1; n <= ElementCount; ++n) {
    // The names and the symbol are expected from the program's own table, not from the data file,
    // so the article and the program must agree on them.
    const TElementInfo& e = ElementTable(n);
    std::string html = Article(n);
    EXPECT_TRUE(Has(html, std::string("<title>") + e.NameRus + "</title>")) << n;
    EXPECT_TRUE(Has(html, std::string("<h1>") + e.NameRus + "</h1>")) << n;
    EXPECT_TRUE(Has(html, std::string("<b>") + e.Symbol + "</b>")) << n;
    EXPECT_TRUE(Has(html, std::string("<i>") + e.NameLat + "</i>")) << n;
    // The full stop belongs to the search: without it the number 1 would also be found in an
    // article that says 10 or 109.
    EXPECT_TRUE(Has(html, "атомным номером " + std::to_string(n) + ".")) << n;
  }
}

TEST_F(GeneratedFolder, EveryPictureReferredToIsThereAtItsStatedSize) {
  // This pattern takes any src at all, the next only one with the folder placeholder, a name
  // without a slash, and width and height in that order. A source that fits only the first raises
  // one count and not the other, and the comparison after the loop fails.
  static const QRegularExpression kSrc(QStringLiteral("src=\"([^\"]*)\""));
  static const QRegularExpression kImg(
      QStringLiteral("<img src=\"#\\[PathElementIMG\\]([^\"/]+)\" width=\"(\\d+)\" "
                     "height=\"(\\d+)\""));
  for (int n = 1; n <= ElementCount; ++n) {
    QString html = QString::fromStdString(Article(n));
    int sources = 0, pictures = 0;
    for (auto m = kSrc.globalMatch(html); m.hasNext(); m.next()) ++sources;
    for (auto m = kImg.globalMatch(html); m.hasNext();) {
      QRegularExpressionMatch img = m.next();
      ++pictures;
      QImage image(Path(QStringLiteral("elem/") + img.captured(1)));
      // A missing file and an unreadable one both give a null image. The test stops here, as its
      // zero size would only add misleading failures.
      ASSERT_FALSE(image.isNull()) << n << ": " << img.captured(1).toStdString();
      EXPECT_EQ(image.width(), img.captured(2).toInt()) << img.captured(1).toStdString();
      EXPECT_EQ(image.height(), img.captured(3).toInt()) << img.captured(1).toStdString();
    }
    EXPECT_GE(pictures, 1) << n;  // the cell, at least
    EXPECT_EQ(sources, pictures) << n << ": a picture outside the image folder";
  }
}

// The article names the 1x picture; the view finds the 2x drawing beside it by its name.
TEST_F(GeneratedFolder, EveryPictureHasItsTwiceAsDenseDrawingBesideIt) {
  // Captures the name without its extension, so that both file names can be built from it.
  static const QRegularExpression kImg(
      QStringLiteral("<img src=\"#\\[PathElementIMG\\]([^\"/]+)\\.png\""));
  int pictures = 0;
  for (int n = 1; n <= ElementCount; ++n) {
    const QString html = QString::fromStdString(Article(n));
    EXPECT_FALSE(html.contains(QStringLiteral("@2x"))) << n;
    for (auto m = kImg.globalMatch(html); m.hasNext();) {
      const QString name = m.next().captured(1);
      const QImage one(Path(QStringLiteral("elem/") + name + QStringLiteral(".png")));
      const QImage two(Path(QStringLiteral("elem/") + name + QStringLiteral("@2x.png")));
      ASSERT_FALSE(two.isNull()) << name.toStdString() << "@2x.png";
      // A missing 1x picture fails here too: a null image is 0 by 0, doubled it is still 0 by 0,
      // and the 2x picture is known not to be null.
      EXPECT_EQ(two.size(), one.size() * 2) << name.toStdString();
      ++pictures;
    }
  }
  // A total over all the articles, not a check on each one. It also keeps the test from passing
  // when the pattern matches nothing.
  EXPECT_GE(pictures, 2 * ElementCount);  // the cell and the place, at least
}

TEST_F(GeneratedFolder, NoFigureWhereTheDataHasNone) {
  for (int n = 1; n <= ElementCount; ++n) {
    // Comes before at(), which throws for a missing key.
    ASSERT_EQ(data_.Elements.count(n), 1u) << n;
    const BodrElement& d = data_.Elements.at(n);
    std::string html = Article(n);
    // Label is only the beginning of the name cell, so an ending may follow: "Первооткрыват" fits
    // both the singular and the plural form.
    struct Row {
      const char* Label;
      bool Given;
    };
    // The two truths are compared for equality, so a row missing although the data has the figure
    // fails just as a row without a figure does.
    for (Row row :
         {Row{"Атомная масса", !d.Mass.empty()},
          Row{"Температура плавления", !d.MeltingPoint.empty()},
          Row{"Первая энергия ионизации", !d.Ionization.empty()},
          Row{"Электроотрицательность", !d.Electronegativity.empty()},
          Row{"Ковалентный радиус", !d.RadiusCovalent.empty()},
          Row{"Ван-дер-ваальсов радиус", !d.RadiusVdW.empty()},
          Row{"Плотность", !d.Density.empty()}, Row{"Год открытия", d.DiscoveryYear.has_value()},
          Row{"Первооткрыват", !d.Discoverers.empty()}})
      EXPECT_EQ(Has(html, std::string("<td class=\"name\">") + row.Label), row.Given)
          << d.Symbol << ": " << row.Label;
    // These two may also be left out when the data contradicts itself, never added.
    if (d.BoilingPoint.empty()) {
      EXPECT_FALSE(Has(html, "Температура кипения")) << d.Symbol;
    }
    if (d.Configuration.empty()) {
      EXPECT_FALSE(Has(html, "Электронная конфигурация")) << d.Symbol;
    }
  }
}

TEST_F(GeneratedFolder, ContradictionsInTheDataAreLeftOut) {
  // Arsenic and berkelium boil below their melting points in the data; niobium's
  // configuration holds 40 electrons.
  EXPECT_FALSE(Has(Article(33), "Температура кипения"));
  EXPECT_FALSE(Has(Article(97), "Температура кипения"));
  EXPECT_FALSE(Has(Article(41), "Электронная конфигурация"));
  // With the configuration left out there is no shell diagram either. The file for element 40
  // shows that such diagrams do exist under this name.
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("elem/shells41.png"))));
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("elem/shells40.png"))));
}

TEST_F(GeneratedFolder, IronsFiguresInRussianForm) {
  // The Celsius figures are the kelvins less 273.15, with as many decimals as the kelvins have:
  // 1808 gives 1534.85, printed as 1535, and 14.01 gives -259.14. The shell line counts the argon
  // core in: 2, 8, then 8 + 6 = 14 with the 3d electrons, then 2, which makes iron's 26.
  std::string html = Article(26);
  for (const char* part :
       {"<td>55,845&nbsp;а.&nbsp;е.&nbsp;м.</td>",
        "<td>[Ar] <span class=\"term\">3d<sup>6</sup></span> <span "
        "class=\"term\">4s<sup>2</sup></span></td>",
        "<td>1,83</td>", "<td>125&nbsp;пм</td>", "<td>205&nbsp;пм</td>", "<td>7,9024&nbsp;эВ</td>",
        "<td>1808&nbsp;К (1535&nbsp;°С)</td>", "<td>3023&nbsp;К (2750&nbsp;°С)</td>",
        "элемент известен с древности", "K&nbsp;— 2, L&nbsp;— 8, M&nbsp;— 14, N&nbsp;— 2",
        "в 4-м периоде, в побочной подгруппе VIII группы; это d-элемент", "shells26.png"})
    EXPECT_TRUE(Has(html, part)) << part;
  EXPECT_TRUE(Has(Article(1), "<td>14,01&nbsp;К (&#8722;259,14&nbsp;°С)</td>"));
}

TEST_F(GeneratedFolder, EveryArticleComesBackFromTheCodePageUnchanged) {
  for (int n = 1; n <= ElementCount; ++n) {
    const std::string bytes = ReadBytes(Path(QStringLiteral("Articles/%1.html").arg(n)));
    const std::string text = Cp1251ToUtf8(bytes);
    // Encoding the decoded text again must give the very same bytes, so a byte that decodes to
    // something the encoder cannot restore is found here.
    EXPECT_EQ(Utf8ToCp1251(text), bytes) << n;
    // U+FFFD is the character that stands for undecodable input. The next check bars the question
    // mark altogether, so no article may use one as punctuation.
    EXPECT_FALSE(Has(text, "\uFFFD")) << n;
    // What the code page lacks travels as references; a '?' would be a character lost.
    EXPECT_FALSE(Has(text, "?")) << n;
    EXPECT_TRUE(Has(text, std::string("<h1>") + ElementTable(n).NameRus + "</h1>")) << n;
  }
}

struct SectionCase {
  int Number;
  std::vector<std::string> Parts;  // each in the article, as its HTML reads
};

// gtest finds this through the argument's type, so it has to stay in the namespace of SectionCase.
// A failure then shows the element's symbol instead of raw bytes.
void PrintTo(const SectionCase& c, std::ostream* os) {
  *os << ElementTable(c.Number).Symbol;
}

// Adds only GetParam to the fixture. TestWithParam would bring in testing::Test a second time,
// since GeneratedFolder already derives from it.
class ArticleSections : public GeneratedFolder, public testing::WithParamInterface<SectionCase> {};

TEST_P(ArticleSections, IsotopesLatticeAndOriginFromTheData) {
  const std::string html = Article(GetParam().Number);
  for (const std::string& part : GetParam().Parts) EXPECT_TRUE(Has(html, part)) << part;
}

// A std::string and not a literal, so that + can join it with the literals in the cases below.
const std::string kRow = "<td><span class=\"term\"><sup>";

// A part that spans several cells also fixes their order and that nothing stands between them.
// Hydrogen's natural rows end with the half-life under a heading four columns wide, while
// uranium-238's goes on to a decay cell. Tritium's row has no abundance cell at all.
INSTANTIATE_TEST_SUITE_P(
    Elements, ArticleSections,
    testing::Values(
        SectionCase{
            1,
            {"<h2>Изотопы</h2>", "<th colspan=\"4\">Природные изотопы</th>",
             kRow + "1</sup>H</span></td><td>1,007825032</td><td>99,9885&nbsp;%</td>"
                    "<td>стабилен</td>",
             kRow + "2</sup>H</span></td><td>2,014101778</td><td>0,0115&nbsp;%</td>"
                    "<td>стабилен</td>",
             kRow + "3</sup>H</span></td><td>3,016049278</td><td>12,3&nbsp;лет</td>"
                    "<td>&beta;<sup>&minus;</sup>&nbsp;100&nbsp;%</td>",
             "Происхождение названия.</b> От греческих <i>hydro</i> и <i>gennao</i>",
             "<td>0,75420375&nbsp;эВ</td>", "<td>Великобритания</td>", "гексагональная</td>"}},
        SectionCase{92,
                    {kRow + "238</sup>U</span></td><td>238,0507882</td><td>99,2745&nbsp;%</td>"
                            "<td>4,468&nbsp;млрд&nbsp;лет</td><td>&alpha;&nbsp;100&nbsp;%</td>",
                     "ромбическая базоцентрированная", "Cmcm (№&nbsp;63)",
                     "Самые долгоживущие радиоактивные изотопы"}},
        SectionCase{
            43,
            {"<h2>Изотопы</h2>\r\n<p>Природных изотопов у элемента нет.</p>",
             "Самые долгоживущие изотопы",
             kRow + "97</sup>Tc</span></td><td>96,906365</td><td>2,6&nbsp;млн&nbsp;лет</td>",
             "<td>Италия</td>", "<td>0,55&nbsp;эВ</td>"}},
        SectionCase{
            26,
            {"<td>кубическая объёмноцентрированная</td>",
             "<td>Im<span class=\"bar\">3</span>m (№&nbsp;229)</td>",
             "<td>a = b = c = 286,65&nbsp;пм</td>", "<td>&alpha; = &beta; = &gamma; = 90°</td>",
             kRow + "56</sup>Fe</span></td><td>55,9349375</td><td>91,754&nbsp;%</td>",
             "От латинского <i>ferrum</i>.", "<td>0,151&nbsp;эВ</td>", "place26.png"}},
        SectionCase{7, {"<td>&#8722;0,07&nbsp;эВ</td>"}},
        SectionCase{2, {"<td>Швеция и Великобритания</td>", "Страны открытия"}}));

TEST_F(GeneratedFolder, WhatTheDataLacksOrContradictsIsNotPrinted) {
  // No crystal structure for promethium, astatine, radon, francium or the heavier elements;
  // no name origin sentence is made up; beryllium's cell angles contradict its space group.
  for (int n : {61, 85, 86, 87, 99, 109})
    EXPECT_FALSE(Has(Article(n), "Кристаллическая структура")) << n;
  // The lattice parameters stay while the angles go, so a contradiction costs only the row it
  // touches and not the whole section.
  EXPECT_TRUE(Has(Article(4), "Параметры ячейки"));
  EXPECT_FALSE(Has(Article(4), "Углы ячейки"));
  // Sodium-22's two shares of 100 % each.
  EXPECT_TRUE(Has(Article(11), "<td>&beta;<sup>+</sup>, электронный захват</td>"));
  // Protactinium does not stand before actinium.
  EXPECT_FALSE(Has(Article(91), "перед актинием"));
  // The closing tag straight after the sentence shows that nothing follows it in the paragraph.
  EXPECT_TRUE(Has(Article(91), "От греческого <i>protos</i> — «предок».</p>"));
  // Helium's affinity is 0 in the data: no measurement.
  EXPECT_FALSE(Has(Article(2), "Сродство к электрону"));
  // Uranium's discovery country is not in the data.
  EXPECT_FALSE(Has(Article(92), "Страна открытия"));
  for (int n = 1; n <= ElementCount; ++n) {
    EXPECT_EQ(Has(Article(n), "Изотопы"), true) << n;
    EXPECT_EQ(Has(Article(n), "Происхождение названия"), !data_.Elements.at(n).NameOrigin.empty())
        << n;
  }
}

TEST_F(GeneratedFolder, BlankPageHasABody) {
  std::string blank = ReadBytes(Path(QStringLiteral("Blank.html")));
  EXPECT_TRUE(Has(blank, "<body>"));
  EXPECT_TRUE(Has(blank, "</body>"));
  EXPECT_TRUE(Has(blank, "<html>"));
  // Pure ASCII reads the same in code page 1251 and in UTF-8, so the page needs no conversion.
  for (char c : blank) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

// One element with only some of its figures. The configuration adds up to 2+2+6+2+6+6+2 = 26
// electrons, as the atomic number asks; the discoverer's "ü" is a letter code page 1251 lacks, and
// "et al." has to come out in Russian.
const char* kSmallData = R"(<?xml version="1.0" encoding="utf-8"?>
<list xmlns="http://www.xml-cml.org/schema">
  <atom id="Fe">
    <scalar dictRef="bo:atomicNumber">26</scalar>
    <label dictRef="bo:symbol" value="Fe" />
    <scalar dictRef="bo:mass">55.845</scalar>
    <scalar dictRef="bo:density">7.874</scalar>
    <scalar dictRef="bo:boilingpoint">3023</scalar>
    <scalar dictRef="bo:electronicConfiguration">1s2 2s2 2p6 3s2 3p6 3d6 4s2</scalar>
    <array delimiter=";" dictRef="bo:discoverers">Gottfried Münzenberg;et al.</array>
  </atom>
</list>
)";

TEST(GeneratorRun, WritesWhatTheDataHasAndNothingElse) {
  QTemporaryDir dir;
  WriteBytes(dir.filePath(QStringLiteral("small.xml")), kSmallData);
  // Left by an earlier run: a diagram this data gives no cause for, and somebody else's file.
  WriteBytes(dir.filePath(QStringLiteral("app/elem/shells1.png")), "old");
  WriteBytes(dir.filePath(QStringLiteral("app/elem/shells1@2x.png")), "old");
  WriteBytes(dir.filePath(QStringLiteral("app/elem/notes.png")), "theirs");

  GeneratorResult r =
      Generate({QStringLiteral("--elements"), dir.filePath(QStringLiteral("small.xml")),
                dir.filePath(QStringLiteral("app"))});
  // An element absent from the data is reported on the error stream but is no failure: the exit
  // code stays 0 and the article is still written.
  ASSERT_EQ(r.ExitCode, 0) << r.Errors;
  EXPECT_TRUE(Has(r.Errors, "H (1): not in the element data")) << r.Errors;

  std::string iron = Cp1251ToUtf8(ReadBytes(dir.filePath(QStringLiteral("app/Articles/26.html"))));
  EXPECT_TRUE(Has(iron, "<td>7,874&nbsp;г/см&#179;</td>"));
  EXPECT_TRUE(Has(iron, "<td>3023&nbsp;К (2750&nbsp;°С)</td>"));
  // 252 is the decimal code of "ü". The superscript three of the density travels in the same way,
  // as 179.
  EXPECT_TRUE(Has(iron, "Gottfried M&#252;nzenberg и другие"));
  EXPECT_TRUE(Has(iron, "1s<sup>2</sup></span> <span class=\"term\">2s<sup>2</sup>"));
  // The lower-case stems catch a label whatever word comes before it: "радиус" covers both the
  // covalent and the van der Waals row.
  for (const char* absent :
       {"Температура плавления", "Электроотрицательность", "радиус", "ионизации", "Год открытия"})
    EXPECT_FALSE(Has(iron, absent)) << absent;

  std::string hydrogen =
      Cp1251ToUtf8(ReadBytes(dir.filePath(QStringLiteral("app/Articles/1.html"))));
  // Hydrogen is not in small.xml, so its name and its place in the table have to come from
  // elsewhere; only the figures drop out.
  EXPECT_TRUE(Has(hydrogen, "<h1>Водород</h1>"));
  EXPECT_TRUE(Has(hydrogen, "в главной подгруппе I группы"));
  EXPECT_FALSE(Has(hydrogen, "Атомная масса"));
  EXPECT_FALSE(Has(hydrogen, "shells1.png"));

  // Both densities of the stale diagram must go, while notes.png must survive with its contents:
  // clearing out is limited to the generator's own pictures, not to everything in the folder.
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("app/elem/shells1.png"))));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("app/elem/shells1@2x.png"))));
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("app/elem/shells26.png"))));
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("app/elem/shells26@2x.png"))));
  EXPECT_EQ(ReadBytes(dir.filePath(QStringLiteral("app/elem/notes.png"))), "theirs");
}

TEST(GeneratorRun, BadDataLeavesTheFolderAsItWas) {
  QTemporaryDir dir;
  const QString old = dir.filePath(QStringLiteral("app/Articles/1.html"));
  WriteBytes(old, "old article\r\n");
  // The first 200 characters end before the atom and list elements are closed, so the text starts
  // well and then breaks off.
  WriteBytes(dir.filePath(QStringLiteral("broken.xml")), std::string(kSmallData).substr(0, 200));

  GeneratorResult missing =
      Generate({QStringLiteral("--elements"), dir.filePath(QStringLiteral("none.xml")),
                dir.filePath(QStringLiteral("app"))});
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_TRUE(Has(missing.Errors, "none.xml")) << missing.Errors;

  GeneratorResult broken =
      Generate({QStringLiteral("--elements"), dir.filePath(QStringLiteral("broken.xml")),
                dir.filePath(QStringLiteral("app"))});
  EXPECT_EQ(broken.ExitCode, 1);
  EXPECT_TRUE(Has(broken.Errors, "broken.xml:")) << broken.Errors;

  // The old article is untouched, the next one was not begun and the picture folder was not even
  // made, so a failed read has to end the run before the first write.
  EXPECT_EQ(ReadBytes(old), "old article\r\n");
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("app/Articles/2.html"))));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("app/elem"))));

  // The isotopes, crystal structures and space groups are read before anything is written too.
  for (const char* option : {"--isotopes", "--crystals", "--space-groups"}) {
    // One input is replaced in each pass and the others are not named, so the message must be
    // about broken.xml and nothing else.
    GeneratorResult r =
        Generate({QString::fromLatin1(option), dir.filePath(QStringLiteral("broken.xml")),
                  dir.filePath(QStringLiteral("app"))});
    EXPECT_EQ(r.ExitCode, 1) << option;
    EXPECT_TRUE(Has(r.Errors, "broken.xml:")) << option << ": " << r.Errors;
  }
  EXPECT_EQ(ReadBytes(old), "old article\r\n");
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("app/elem"))));
}

TEST(GeneratorRun, WithoutAFolderItSaysHowToRunIt) {
  GeneratorResult r = Generate({});
  // Wrong usage has a code of its own, apart from the 1 for data that cannot be read.
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_TRUE(Has(r.Errors, "usage: pelorin-articles")) << r.Errors;
}

}  // namespace
