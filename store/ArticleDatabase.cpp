/*
 * Owns the shared article connection and recordset and supplies the password they are opened with.
 * PrepareArticleDatabaseKey replaces the plain password for the rest of the run: the session
 * opened ahead and the connection itself both ask ArticleDatabaseSecret, which then gives
 * ADODB::PreparedKeyPassword.
 */
#include "store/ArticleDatabase.h"

#include <cstdlib>

#include "platform/ado/DatabaseKey.h"
#include "platform/vcl/SysUtils.h"

ADODB::OleRef<ADODB::Connection> ArticleConnection;
ADODB::OleRef<ADODB::Recordset> ArticleRecordset;

namespace {

constexpr const char* PasswordVariable = "PELORIN_DATABASE_PASSWORD";

// Set once the password has gone into the prepared key and been wiped everywhere else.
bool KeyPrepared = false;

// What the connection is given for "Jet OLEDB:Database Password".
std::string ArticleDatabaseSecret() {
  // Once the key is prepared the variable has been wiped, so DatabasePassword() would no longer
  // find a password set there.
  return KeyPrepared ? ADODB::PreparedKeyPassword : DatabasePassword();
}

}  // namespace

std::string DatabasePassword() {
  const char* value = std::getenv(PasswordVariable);
  return value && *value ? value : "rkwo";
}

std::string ArticleDatabaseFile(const std::string& Folder) {
  return Folder + "Pelorin.mdb";
}

void PrepareArticleDatabaseKey(const std::string& Folder) {
  std::string password = DatabasePassword();
  ADODB::PrepareKey(ArticleDatabaseFile(Folder), password);
  // Both wipes must follow PrepareKey, which still needs the password.
  ADODB::WipeKeyMaterial(password.data(), password.size());
  WipeEnvironmentVariable(PasswordVariable);
  KeyPrepared = true;
}

void PrepareArticleDatabase(const std::string& Folder) {
  ADODB::PoolSession(ArticleDatabaseFile(Folder), ArticleDatabaseSecret());
}

void OpenArticleDatabase(const std::string& Folder) {
  ArticleConnection = ADODB::CreateOleObject<ADODB::Connection>("adodb.connection");
  ArticleConnection->SetProvider(ADODB::JetProvider);
  ArticleConnection->Properties("Data Source").SetValue(ArticleDatabaseFile(Folder));
  // The file and the password are set before Open(), which uses them.
  ArticleConnection->Properties("Jet OLEDB:Database Password").SetValue(ArticleDatabaseSecret());
  ArticleConnection->Open();
  ArticleRecordset = ADODB::CreateOleObject<ADODB::Recordset>("adodb.recordset");
}

void CloseArticleDatabase() {
  ArticleRecordset.reset();
  // Needs the connection object OpenArticleDatabase makes; ClearArticleDatabaseReferences also
  // works without one.
  ArticleConnection->Close();
  ArticleConnection.reset();
}

void ClearArticleDatabaseReferences() {
  ArticleRecordset.reset();
  ArticleConnection.reset();
}
