#include "store/ArticleImport.h"

#include "store/ArticleDatabase.h"
#include "store/HTMLTools.h"
#include "store/PaswFunc.h"

std::string ArticleSourceName(int Id) {
  return "Articles/" + std::to_string(Id) + ".html";
}

void ImportArticles(
    const std::string& AppDir, const std::function<void(int Id)>& OnRowStored,
    const std::function<void(int Id, const std::string& FileName, std::size_t Offset)>& OnTextCut) {
  ArticleRecordset->Open("SELECT * FROM Elements", ArticleConnection.get());
  try {
    while (!ArticleRecordset->Eof()) {
      const int id = ArticleRecordset->Fields("ElementID").Value().AsInteger();
      const std::string fileName = AppDir + ArticleSourceName(id);
      const TextFile file = ReadTextFileChecked(fileName);
      const std::string& text = file.Text;
      // Bound as a parameter, the scrambled bytes reach the row exactly, quotes and all.
      ArticleConnection->Execute("UPDATE Elements SET ElementHTMLSource=? WHERE ElementID=?",
                                 {ADODB::Variant::Bytes(ScrambleText(text)), id});
      if (OnRowStored) OnRowStored(id);
      if (file.TextCutAt && OnTextCut) OnTextCut(id, fileName, *file.TextCutAt);
      ArticleRecordset->MoveNext();
    }
  } catch (...) {
    // Left open, the shared recordset would refuse every later reader.
    ArticleRecordset->Close();
    throw;
  }
  ArticleRecordset->Close();
}
