#include "store/ArticleImport.h"

#include "store/ArticleDatabase.h"
#include "store/HTMLTools.h"
#include "store/PaswFunc.h"

std::string ArticleSourceName(int Id) {
  return "Articles/" + std::to_string(Id) + ".html";
}

void ImportArticles(const std::string& AppDir, const std::function<void(int Id)>& OnRowStored) {
  ArticleRecordset->Open("SELECT * FROM Elements", ArticleConnection.get());
  try {
    while (!ArticleRecordset->Eof()) {
      const int id = ArticleRecordset->Fields("ElementID").Value().AsInteger();
      const std::string text = ReadTextFile(AppDir + ArticleSourceName(id));
      // Bound as a parameter, the scrambled bytes reach the row exactly, quotes and all.
      ArticleConnection->Execute("UPDATE Elements SET ElementHTMLSource=? WHERE ElementID=?",
                                 {ADODB::Variant::Bytes(ScrambleText(text)), id});
      if (OnRowStored) OnRowStored(id);
      ArticleRecordset->MoveNext();
    }
  } catch (...) {
    // Left open, the shared recordset would refuse every later reader.
    ArticleRecordset->Close();
    throw;
  }
  ArticleRecordset->Close();
}
