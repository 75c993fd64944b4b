// Any bytes as the article source of the one row of a scratch database: the import stores
// exactly the scrambled text of the file as read, touches nothing else of the row, and
// leaves the shared recordset closed for the next reader.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/ado/ADODB.h"
#include "store/ArticleDatabase.h"
#include "store/ArticleImport.h"
#include "store/HTMLTools.h"
#include "store/PaswFunc.h"

using fuzzsupport::Check;

namespace {

constexpr int Iron = 26;
const char* const IronName = "Железо";

// A program folder with a space and Cyrillic in its name, as users have them, and a
// database opened once: deriving its key takes longer than a thousand imports.
const std::string& ProgramFolder() {
  static const std::string folder = [] {
    const std::string dir = fuzzsupport::ScratchFolder() + "Пелорин 1/";
    std::filesystem::create_directories(dir + "Articles");
    const std::string file = ArticleDatabaseFile(dir);
    ADODB::CreateDatabase(file, DatabasePassword());
    ArticleConnection = ADODB::CreateOleObject<ADODB::Connection>("ADODB.Connection");
    ArticleConnection->SetProvider(ADODB::JetProvider);
    ArticleConnection->Properties("Data Source").SetValue(file);
    ArticleConnection->Properties("Jet OLEDB:Database Password").SetValue(DatabasePassword());
    ArticleConnection->Open();
    ArticleConnection->Execute(
        "CREATE TABLE Elements(ElementID INTEGER PRIMARY KEY, ElementHTMLSource BLOB, "
        "ElementNameRussian TEXT)");
    ArticleConnection->Execute("INSERT INTO Elements VALUES(?, NULL, ?)",
                               {Iron, ADODB::Variant::Text(IronName)});
    ArticleRecordset = ADODB::CreateOleObject<ADODB::Recordset>("ADODB.Recordset");
    return dir;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string& dir = ProgramFolder();
  fuzzsupport::WriteInput("Пелорин 1/" + ArticleSourceName(Iron), Data, Size);

  const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
  int rows = 0;
  std::optional<std::size_t> cutAt;
  ImportArticles(
      dir,
      [&](int Id) {
        Check(Id == Iron, "the import reported another row");
        ++rows;
      },
      [&](int Id, const std::string& FileName, std::size_t Offset) {
        Check(Id == Iron && !cutAt, "a cut-off text was reported for another row or twice");
        Check(FileName.find(ArticleSourceName(Iron)) != std::string::npos,
              "the cut-off text names another file");
        cutAt = Offset;
      });
  Check(rows == 1, "the import did not store the one row once");
  Check(cutAt == TextCutAt(bytes), "the import's cut-off report differs from TextCutAt");
  Check(!ArticleRecordset->IsOpen(), "the import left the recordset open");

  const std::string text = TextAsRead(bytes);
  ArticleRecordset->Open("SELECT * FROM Elements WHERE ElementID=" + std::to_string(Iron),
                         ArticleConnection.get());
  Check(!ArticleRecordset->Eof(), "the row is gone");
  const ADODB::Variant stored = ArticleRecordset->Fields("ElementHTMLSource").Value();
  Check(!stored.IsNull(), "the import stored NULL");
  Check(stored.Data() == ScrambleText(text), "the stored article is not the scrambled file");
  Check(ScrambleText(stored.Data()) == text, "the stored article does not unscramble");
  Check(ArticleRecordset->Fields("ElementNameRussian").Value().AsString() == IronName,
        "the import changed the name");
  ArticleRecordset->MoveNext();
  Check(ArticleRecordset->Eof(), "the import added a row");
  ArticleRecordset->Close();
  return 0;
}
