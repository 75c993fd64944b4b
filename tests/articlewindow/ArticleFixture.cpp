/*
 * Builds a throwaway program folder with pictures, a blank page and an article database, and
 * drives the article window over it, alone or opened from the table. The folder is made once per
 * test suite and shared by its tests, while windows and database references are set up and dropped
 * around each test. Page loading and modal showing advance only as the event loop and the test
 * clock are turned, so helpers here post steps and pump events instead of waiting.
 */
#include "ArticleFixture.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

#include <QColor>
#include <QImage>
#include <QString>

#include "app/AppSettings.h"
#include "platform/vcl/CodePage1251.h"
#include "platform/vcl/testing/VclTest.h"
#include "platform/web/MSHTML.h"
#include "store/ArticleDatabase.h"
#include "store/PaswFunc.h"
#include "tools/pelorin-db/DatabaseMaintenance.h"

namespace articletest {

namespace fs = std::filesystem;
using ADODB::Variant;

// Pages are UTF-8 here; WriteDatabase converts and scrambles them. An Id without a page, NullRow
// among them, gives an empty string.
std::string PlainArticle(int Id) {
  const std::string head = "<html><head><title>t</title></head><body style=\"margin: 0\">";
  const std::string tail = "</body></html>";
  switch (Id) {
    case Hydrogen:
      return head + "<img src=\"#[PathElementIMG]red.png\" width=\"60\" height=\"40\">" + tail;
    case ManyMarkers:
      // Four markers: one in double quotes, one in single quotes, and two side by side in plain
      // text, so replacing only the first or only those inside tags shows.
      return head +
             "<p>Рисунки: <img src=\"#[PathElementIMG]red.png\"> и "
             "<img src='#[PathElementIMG]red.png'>, папка #[PathElementIMG]#[PathElementIMG].</p>" +
             tail;
    case NoMarker:
      // Near misses that must not count as the marker: the first lacks IMG, the second lacks the
      // leading #.
      return head + "<p>Без рисунков: #[PathElement] и [PathElementIMG].</p>" + tail;
    case TallPage:
      // A band of the picture's colour 300 pixels down a page 1000 pixels tall.
      return head +
             "<div style=\"height: 300px\">Высокая страница</div>"
             "<div style=\"height: 40px; background: #c81e28\"></div>"
             "<div style=\"height: 660px\"></div>" +
             tail;
    case OutsideTable:
      return head + "<p>Статья вне таблицы</p>" + tail;
    case NullName:
      return head + "<p>Статья без названия</p>" + tail;
    default:
      return {};
  }
}

namespace {

void WritePicture(const std::string& FileName) {
  QImage image(60, 40, QImage::Format_RGB32);
  image.fill(QColor(GetRValue(PictureColour), GetGValue(PictureColour), GetBValue(PictureColour)));
  if (!image.save(QString::fromStdString(FileName), "PNG"))
    throw std::runtime_error("cannot write " + FileName);
}

void WriteDatabase(const std::string& FileName) {
  ADODB::CreateDatabase(FileName, DatabasePassword());
  auto db = PelorinDb::OpenDatabase(FileName, DatabasePassword());
  db->Execute(
      "CREATE TABLE Elements(ElementID INTEGER PRIMARY KEY, ElementHTMLSource BLOB, "
      "ElementNameRussian TEXT)");
  // The order matters: the text becomes code page 1251 first, and the scrambling then works on
  // those single-byte characters.
  auto stored = [](int Id) { return Variant::Bytes(ScrambleText(Utf8ToCp1251(PlainArticle(Id)))); };
  const std::string insert = "INSERT INTO Elements VALUES(?, ?, ?)";
  db->Execute(insert, {Hydrogen, stored(Hydrogen), Variant::Text(HydrogenName)});
  // Neither article nor name, unlike NullName below, which has an article and lacks only the name.
  db->Execute(insert, {NullRow, Variant(), Variant()});
  db->Execute(insert, {ManyMarkers, stored(ManyMarkers), Variant::Text("Литий")});
  db->Execute(insert, {NoMarker, stored(NoMarker), Variant::Text("Бериллий")});
  db->Execute(insert, {TallPage, stored(TallPage), Variant::Text("Бор")});
  db->Execute(insert, {NullName, stored(NullName), Variant()});
  db->Execute(insert, {OutsideTable, stored(OutsideTable), Variant::Text("Вне таблицы")});
  db->Close();
}

}  // namespace

// The folder name is deliberately awkward for paths put into URLs or HTML: left unescaped, # would
// start a fragment, %41 would decode to A and &amp; would shrink to &.
ProgramFolder::ProgramFolder(Kind K) : FFolder("pelorin article #1 %41 &amp; #[STOP] Пелорин") {
  if (K == WithBrokenBackground) {
    // The built pictures, but a background that is no bitmap at all.
    fs::create_directory(Path() + "data");
    // Linked file by file, so that one entry can be replaced while the shared art folder stays
    // untouched.
    for (const auto& file : fs::directory_iterator(PELORIN_ART_DIR))
      fs::create_symlink(file.path(), Path() + "data/" + file.path().filename().string());
    // The link has to go first: writing through it would overwrite the real background in the art
    // folder.
    fs::remove(Path() + "data/st_fon.bmp");
    testsupport::WriteFile(Path() + "data/st_fon.bmp", "not a picture");
  } else {
    fs::create_directory_symlink(PELORIN_ART_DIR, Path() + "data");
  }
  fs::create_directory(Path() + "elem");
  WritePicture(Path() + "elem/red.png");
  if (K != WithoutBlankPage)
    testsupport::WriteFile(
        Path() + "Blank.html",
        "<!DOCTYPE html>\r\n<html><head><title></title></head><body></body></html>\r\n");
  WriteDatabase(Database());
}

std::string ProgramFolder::Database() const {
  return ArticleDatabaseFile(Path());
}

// ---- the article window alone ---------------------------------------------------------------

std::unique_ptr<ProgramFolder> ArticleWindow::Folder;

void ArticleWindow::SetUpTestSuite() {
  Folder = std::make_unique<ProgramFolder>();
}

void ArticleWindow::TearDownTestSuite() {
  Folder.reset();
}

// AppDir is set before the database is opened from it. The pointer is parked far off screen so
// that it hovers over nothing.
void ArticleWindow::SetUp() {
  AppTitle = "ПЕЛОРИН";
  AppDir = Folder->Path();
  ScrollerBorderColor = clWhite;
  ScrollerBodyColor = clWhite;
  vcltest::MoveToScreen({-1000, -1000});
  OpenArticleDatabase(AppDir);
}

// The form is freed and its pending events run before the database references are dropped. Any
// error still uncollected by then fails the test.
void ArticleWindow::TearDown() {
  vcltest::MoveToScreen({-1000, -1000});
  if (Form) Form->Free();
  Form = nullptr;
  vcltest::ProcessEvents();
  ClearArticleDatabaseReferences();
  EXPECT_EQ(vcltest::TakeErrors(), std::vector<std::string>{});
}

// The number is set before Show. The page is not yet loaded on return; call Settle before looking
// at its content.
TFormSTApxGls* ArticleWindow::Open(int Number) {
  Form = CreateComponent<TFormSTApxGls>(Application);
  Form->ElementNumber = Number;
  Form->Show();
  vcltest::Activate(Form);
  return Form;
}

void ArticleWindow::Settle() {
  // A file load completes on a turn of the loop, then waits for a tick of the poll; a written
  // page waits for the next tick. A few rounds of both cover every step.
  for (int i = 0; i < 4; ++i) {
    vcltest::ProcessEvents();
    vcltest::AdvanceClock(100);
  }
  // The last clock tick may have queued work of its own, so one more turn runs it.
  vcltest::ProcessEvents();
}

namespace {

// Empty when the browser holds no HTML document or the document has no body yet.
TComPtr<IHTMLElement2> Body(TFormSTApxGls* Form) {
  auto document = TComPtr<IDispatch>::Attach(Form->WBrowser_STApxGls->Document());
  auto html = Supports<IHTMLDocument2>(document.Get());
  if (!html) return {};
  TComPtr<IHTMLElement> body;
  if (Failed(html->get_body(body.Put())) || !body) return {};
  return Supports<IHTMLElement2>(body.Get());
}

}  // namespace

// Gives -1 when there is no body, which keeps that apart from 0, a page at its top.
int ArticleWindow::PageScrollTop(TFormSTApxGls* Form) {
  auto body = Body(Form);
  int value = -1;
  if (body) body->get_scrollTop(value);
  return value;
}

int ArticleWindow::PageScrollHeight(TFormSTApxGls* Form) {
  auto body = Body(Form);
  int value = -1;
  if (body) body->get_scrollHeight(value);
  return value;
}

// ---- from the table -------------------------------------------------------------------------

TFormSTApxGls* FindArticleWindow() {
  // Forms already being destroyed are skipped, so a closed window awaiting deletion is not taken
  // for a new one.
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto* f = dynamic_cast<TFormSTApxGls*>(Screen->Forms(i)); f && !f->Destroying()) return f;
  return nullptr;
}

void ArticleFromTable::SetUp() {
  ArticleWindow::SetUp();
  ClearArticleDatabaseReferences();  // the main window opens the database itself
  Main = Application->CreateForm<TFormPTMend>();
  ASSERT_EQ(Application->MainForm(), Main);
  Main->Show();
  vcltest::Activate(Main);
  vcltest::PaintAll();
  ASSERT_EQ(vcltest::TakeErrors(), std::vector<std::string>{});
}

// The main window goes before the base teardown, whose error check then also covers its
// destruction.
void ArticleFromTable::TearDown() {
  vcltest::MoveToScreen({-1000, -1000});
  Main->Free();
  Main = nullptr;
  ArticleWindow::TearDown();
}

// The click does not return while the article is shown modally, so While has to run from a step
// posted beforehand, which the modal loop picks up.
void ArticleFromTable::ClickCell(int Number, const std::function<void(TFormSTApxGls*)>& While) {
  struct Click {
    std::function<void(TFormSTApxGls*)> While;
    std::function<void()> Step;
    bool Done = false, Ran = false;
  };
  auto click = std::make_shared<Click>();
  click->While = While;
  // Step is stored inside Click, so a strong capture would be a cycle that never frees. The weak
  // one also lets a step still queued after this function returns find nothing and stop.
  click->Step = [weak = std::weak_ptr<Click>(click)] {
    const auto c = weak.lock();
    if (!c || c->Done) return;
    TFormSTApxGls* article = FindArticleWindow();
    // Until the click has got as far as the modal showing, look again on the next turn.
    if (!article || !article->Modal()) {
      vcltest::Post(c->Step);
      return;
    }
    c->Ran = true;
    c->While(article);
    // A test that leaves the window open must not leave the click waiting for ever.
    if (article->Modal() && article->ModalResult() == mrNone) article->Close();
  };
  vcltest::Post(click->Step);
  vcltest::ClickAt(Main->FindElementCell(Number), 10, 10);
  // Stops a step that is still reposting itself because no article window appeared.
  click->Done = true;
  EXPECT_TRUE(click->Ran) << "the click on element " << Number << " showed no article window";
}

}  // namespace articletest
