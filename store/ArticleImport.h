#pragma once
// Loading the element articles from the program folder's Articles/ into the database.

#include <functional>
#include <string>

// For every row of Elements, reads AppDir + "Articles/" + ElementID + ".html", scrambles it
// and stores it in the row, through ArticleConnection and ArticleRecordset; OnRowStored
// hears of each row once it is stored. The first error ends the import and propagates: rows
// stored before it keep their new articles, the others their old ones. ArticleRecordset is
// closed on every way out, so the database stays usable after a failed import. A database
// that may not be written (or whose folder may not) is refused before any row is read.
void ImportArticles(const std::string& AppDir, const std::function<void(int Id)>& OnRowStored = {});

// The source file of an element's article, relative to the program folder.
std::string ArticleSourceName(int Id);
