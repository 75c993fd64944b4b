#include "store/ArticleDatabase.h"

#include <cstdlib>

#include "app/AppSettings.h"

ADODB::OleRef<ADODB::Connection> ArticleConnection;
ADODB::OleRef<ADODB::Recordset> ArticleRecordset;

std::string DatabasePassword() {
  const char* value = std::getenv("PELORIN_DATABASE_PASSWORD");
  return value && *value ? value : "rkwo";
}

std::string ArticleDatabaseFile(const std::string& Folder) {
  return Folder + "Pelorin.mdb";
}

void PrepareArticleDatabaseKey() {
  ADODB::PrepareKey(ArticleDatabaseFile(AppDir), DatabasePassword());
}

void PrepareArticleDatabase() {
  ADODB::PoolSession(ArticleDatabaseFile(AppDir), DatabasePassword());
}

void OpenArticleDatabase() {
  ArticleConnection = ADODB::CreateOleObject<ADODB::Connection>("adodb.connection");
  ArticleConnection->SetProvider("Microsoft.Jet.OLEDB.4.0");
  ArticleConnection->Properties("Data Source").SetValue(ArticleDatabaseFile(AppDir));
  ArticleConnection->Properties("Jet OLEDB:Database Password").SetValue(DatabasePassword());
  ArticleConnection->Open();
  ArticleRecordset = ADODB::CreateOleObject<ADODB::Recordset>("adodb.recordset");
}

void CloseArticleDatabase() {
  ArticleRecordset.reset();
  ArticleConnection->Close();
  ArticleConnection.reset();
}

void ClearArticleDatabaseReferences() {
  ArticleRecordset.reset();
  ArticleConnection.reset();
}
