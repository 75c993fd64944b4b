#include "store/ArticleImport.h"

#include "platform/vcl/SysUtils.h"
#include "store/ArticleDatabase.h"
#include "store/HTMLTools.h"
#include "store/PaswFunc.h"

std::string ArticleSourceName(int Id) {
  return "Articles/" + std::to_string(Id) + ".html";
}

void ImportArticles(
    const std::string& AppDir, const std::function<void(int Id)>& OnRowStored,
    const std::function<void(int Id, const std::string& FileName, std::size_t Offset)>& OnTextCut) {
  // The rows are rewritten in place and the engine keeps its journal beside the file, so both
  // must be writable; found out at the first row instead, the refusal would come in the
  // engine's own English words. An installed program's folder is read-only as a rule.
  const std::string file = ArticleDatabaseFile(AppDir);
  if (FileIsReadOnly(file) || FileIsReadOnly(AppDir))
    throw Exception("Статьи не загружены: база данных «" + file +
                    "» доступна только для чтения (нет права записи в неё или в её папку). "
                    "Загрузите статьи в копию программы в папке, доступной для записи.");
  ArticleRecordset->Open("SELECT * FROM Elements", ArticleConnection.get());
  try {
    while (!ArticleRecordset->Eof()) {
      const int id = ArticleRecordset->Fields("ElementID").Value().AsInteger();
      const std::string fileName = AppDir + ArticleSourceName(id);
      const TextFile source = ReadTextFileChecked(fileName);
      const std::string& text = source.Text;
      // Bound as a parameter, the scrambled bytes reach the row exactly, quotes and all.
      ArticleConnection->Execute("UPDATE Elements SET ElementHTMLSource=? WHERE ElementID=?",
                                 {ADODB::Variant::Bytes(ScrambleText(text)), id});
      if (OnRowStored) OnRowStored(id);
      if (source.TextCutAt && OnTextCut) OnTextCut(id, fileName, *source.TextCutAt);
      ArticleRecordset->MoveNext();
    }
  } catch (...) {
    // Left open, the shared recordset would refuse every later reader.
    ArticleRecordset->Close();
    throw;
  }
  ArticleRecordset->Close();
}
