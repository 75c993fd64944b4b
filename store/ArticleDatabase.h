#pragma once
// The article database of the program folder and the two objects that reach it, shared by
// the main window, the article window and the import.

#include <string>

#include "platform/ado/ADODB.h"

// Open from the main window's creation to its destruction.
extern ADODB::OleRef<ADODB::Connection> ArticleConnection;
// Opened and closed by each reader in turn; never held open by two at once.
extern ADODB::OleRef<ADODB::Recordset> ArticleRecordset;

// The password the database is opened with: the environment's PELORIN_DATABASE_PASSWORD when
// set and not empty, else "rkwo". Never to be printed, logged or shown.
std::string DatabasePassword();

// The database file of a program folder (ending with "/").
std::string ArticleDatabaseFile(const std::string& Folder);

// Each takes the program folder (ending with "/") whose database it means.

// Starts deriving the key of the folder's database from the password in the background, at
// once: it is most of the time an open takes, and reads no environment. The password is then
// wiped from the process, the environment's copy included: every later open of the database
// is made with the key.
void PrepareArticleDatabaseKey(const std::string& Folder);
// Starts opening the folder's database in the background with that key (the engine reads the
// environment: only once the platform has set it up), so that OpenArticleDatabase finds it
// done; what went wrong, if anything, it reports itself.
void PrepareArticleDatabase(const std::string& Folder);
// Creates ArticleConnection, opens Folder + "Pelorin.mdb" with it, then creates
// ArticleRecordset. An error leaves the objects made before it, the connection closed.
void OpenArticleDatabase(const std::string& Folder);
// Releases ArticleRecordset, closes ArticleConnection and releases it. Closing a connection
// that never opened raises, and the connection is then kept for the final clear.
void CloseArticleDatabase();
// Releases whatever is left at program end; releasing twice does nothing.
void ClearArticleDatabaseReferences();
