// pelorin-articles: writes the element articles, their pictures and the blank page into a
// program folder. Run by the build; safe to run again over an existing folder.

#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>

#include "elements/VyrPTMConst.h"
#include "tools/articles/ArticlePage.h"
#include "tools/articles/BodrCrystals.h"
#include "tools/articles/BodrElements.h"
#include "tools/articles/BodrIsotopes.h"
#include "tools/articles/ElementPictures.h"
#include "tools/articles/RussianText.h"

namespace {

constexpr const char* kDefaultElements = "/usr/share/bodr/elements.xml";
constexpr const char* kDefaultIsotopes = "/usr/share/bodr/isotopes.xml";
constexpr const char* kDefaultCrystals = "/usr/share/bodr/crystalstructures.xml";
constexpr const char* kDefaultSpaceGroups = "/usr/share/bodr/space-groups.xml";
constexpr int kCellScale = 3;

void Fail(const std::string& message) {
  std::fprintf(stderr, "pelorin-articles: %s\n", message.c_str());
}

// QSaveFile collects the bytes in a temporary file and puts it in place at commit. Any return
// before that drops the temporary, so a failed write leaves an earlier file untouched.
bool WriteFile(const QString& fileName, const std::string& bytes) {
  QSaveFile file(fileName);
  // The order matters: each step runs only if the one before succeeded, and a short write counts
  // as a failure just as an error does.
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size()) ||
      !file.commit()) {
    Fail(fileName.toStdString() + ": " + file.errorString().toStdString());
    return false;
  }
  return true;
}

// Adds the name to written only after the picture is on disk. The sweep at the end of main spares
// the names in that set.
bool Save(const ElementPicture& picture, const QDir& folder, const QString& name,
          std::set<QString>& written) {
  QString error;
  if (!SavePicture(picture, folder.filePath(name), &error)) {
    Fail(folder.filePath(name).toStdString() + ": " + error.toStdString());
    return false;
  }
  written.insert(name);
  return true;
}

// The picture at 1x under its name, which the article gives, and drawn afresh at 2x as
// name@2x.png beside it for high-density screens, where the view looks for it.
bool Picture(const std::function<ElementPicture(int ratio)>& draw, const QDir& folder,
             const QString& name, std::optional<ArticlePicture>& slot, std::set<QString>& written) {
  // The slot takes its size from the 1x drawing, so the article states logical pixels whatever the
  // density of the screen.
  const ElementPicture picture = draw(1);
  if (!Save(picture, folder, name, written)) return false;
  // Filled between the two saves: if the 1x picture fails the slot is left alone, while a failed
  // 2x picture still leaves the article its 1x one.
  slot = ArticlePicture{name.toStdString(), picture.Image.width(), picture.Image.height()};
  QString dense = name;
  dense.insert(dense.lastIndexOf('.'), QStringLiteral("@2x"));
  return Save(draw(2), folder, dense, written);
}

int Usage() {
  std::fprintf(stderr,
               "usage: pelorin-articles [--elements FILE] [--isotopes FILE] [--crystals FILE]\n"
               "                        [--space-groups FILE] APPDIR\n"
               "Writes APPDIR/Articles/1.html .. 109.html, the pictures in APPDIR/elem/ (each\n"
               "also drawn at 2x, as name@2x.png) and APPDIR/Blank.html from the element\n"
               "table and the Blue Obelisk data:\n"
               "  --elements      %s\n"
               "  --isotopes      %s\n"
               "  --crystals      %s\n"
               "  --space-groups  %s\n",
               kDefaultElements, kDefaultIsotopes, kDefaultCrystals, kDefaultSpaceGroups);
  // The value is the exit code for a wrong call, so main can return Usage() directly.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // A build machine has no display; the pictures need fonts, not a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt picks its platform plugin when this object is constructed, so the variable has to be set
  // before it. The font query and the drawing below need the object to exist.
  QGuiApplication app(argc, argv);

  std::string elementsFile = kDefaultElements;
  std::string isotopesFile = kDefaultIsotopes;
  std::string crystalsFile = kDefaultCrystals;
  std::string spaceGroupsFile = kDefaultSpaceGroups;
  QString appDir;
  for (int i = 1; i < argc; ++i) {
    // An option that comes last without its value matches none of the option branches, and its
    // leading dash keeps it from being taken as the folder, so it ends in Usage. So does a second
    // folder name.
    std::string arg = argv[i];
    if (arg == "--elements" && i + 1 < argc)
      elementsFile = argv[++i];
    else if (arg == "--isotopes" && i + 1 < argc)
      isotopesFile = argv[++i];
    else if (arg == "--crystals" && i + 1 < argc)
      crystalsFile = argv[++i];
    else if (arg == "--space-groups" && i + 1 < argc)
      spaceGroupsFile = argv[++i];
    else if (!arg.empty() && arg[0] != '-' && appDir.isEmpty())
      appDir = QString::fromLocal8Bit(argv[i]);
    else
      return Usage();
  }
  if (appDir.isEmpty()) return Usage();

  // Everything is read before anything is written, so bad data leaves the folder as it was.
  BodrData data;
  BodrIsotopeData isotopes;
  BodrCrystalData crystals;
  // The readers report bad input by throwing. The space groups are read first within the last
  // call, since the crystal reader takes them as an argument.
  try {
    data = ReadBodrElements(elementsFile);
    isotopes = ReadBodrIsotopes(isotopesFile);
    crystals = ReadBodrCrystals(crystalsFile, ReadBodrSpaceGroups(spaceGroupsFile));
  } catch (const std::exception& e) {
    Fail(e.what());
    return 1;
  }
  // QFontInfo tells which font was really matched, not which was asked for, so a different family
  // here means a substitute. That is only a warning: the pictures are still drawn.
  const QString fontFamily = QFontInfo(QFont(QStringLiteral("Liberation Sans"))).family();
  if (fontFamily != QLatin1String("Liberation Sans"))
    data.Warnings.push_back("the font Liberation Sans is not installed; the pictures use " +
                            fontFamily.toStdString());

  QDir root(appDir);
  // mkpath also succeeds for a folder that already exists, which is what lets the tool run over an
  // earlier result.
  if (!root.mkpath(QStringLiteral("Articles")) || !root.mkpath(QStringLiteral("elem"))) {
    Fail(appDir.toStdString() + ": cannot create the Articles and elem folders");
    return 1;
  }
  QDir articles(root.filePath(QStringLiteral("Articles")));
  QDir images(root.filePath(QStringLiteral("elem")));

  // Copied only after the font check, so that its warning is included.
  std::vector<std::string> warnings = data.Warnings;
  warnings.insert(warnings.end(), isotopes.Warnings.begin(), isotopes.Warnings.end());
  warnings.insert(warnings.end(), crystals.Warnings.begin(), crystals.Warnings.end());
  std::set<QString> written;
  // Combined below with &=, which evaluates its right side even when ok is already false. One
  // failed picture or article therefore does not stop the rest, and the exit code still tells of
  // it.
  bool ok = true;
  for (int n = 1; n <= ElementCount; ++n) {
    const TElementInfo& element = ElementTable(n);
    // The facts come first, then the pictures fill in their slots, and only then is the HTML made
    // from them. Making the HTML earlier would leave the slots without the names and sizes set
    // here.
    ArticleFacts facts = PrepareFacts(element, data, warnings, &isotopes, &crystals);
    ok &= Picture([&](int ratio) { return DrawElementCell(element, kCellScale, ratio); }, images,
                  QStringLiteral("cell%1.png").arg(n), facts.Cell, written);
    // Without shell data no diagram is drawn, and one from an earlier run is removed by the sweep
    // below.
    if (!facts.Shells.empty())
      ok &= Picture([&](int ratio) { return DrawShellDiagram(element, facts.Shells, ratio); },
                    images, QStringLiteral("shells%1.png").arg(n), facts.ShellDiagram, written);
    ok &= Picture([&](int ratio) { return DrawTablePlace(element, ratio); }, images,
                  QStringLiteral("place%1.png").arg(n), facts.Place, written);
    // Line ends are settled before encoding, so the check below compares the very text that was
    // encoded.
    const std::string html = WithCrLf(ArticleHtml(facts));
    const std::string bytes = HtmlToCp1251(html);
    // The article window shows what the code page held; anything it lost would be lost unseen.
    if (!Cp1251Holds(html, bytes)) {
      Fail("article " + std::to_string(n) + " does not survive code page 1251; not written");
      ok = false;
      // Skips the write, so an article from an earlier run keeps its old content.
      continue;
    }
    ok &= WriteFile(articles.filePath(QStringLiteral("%1.html").arg(n)), bytes);
  }
  // This page gets its line ends fixed but does not pass through HtmlToCp1251 or its check.
  ok &= WriteFile(root.filePath(QStringLiteral("Blank.html")), WithCrLf(BlankHtml()));

  // A picture an earlier run made for data that has since changed would linger unreferenced.
  static const QRegularExpression kOurs(QStringLiteral("^(cell|shells|place)[0-9]+(@2x)?\\.png$"));
  for (const QString& name : images.entryList(QDir::Files))
    if (kOurs.match(name).hasMatch() && written.count(name) == 0) images.remove(name);

  // Warnings are printed even when something failed, and do not affect the exit code.
  for (const std::string& w : warnings)
    std::fprintf(stderr, "pelorin-articles: warning: %s\n", w.c_str());
  if (!ok) return 1;
  // The picture count takes in both densities: an element with all three pictures adds six.
  std::printf("pelorin-articles: %d articles and %zu pictures in %s\n", ElementCount,
              written.size(), QDir::toNativeSeparators(root.absolutePath()).toLocal8Bit().data());
  return 0;
}
