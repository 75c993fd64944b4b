#pragma once
// Loading the element articles from the program folder's Articles/ into the database.

#include <cstddef>
#include <functional>
#include <string>

// For every row of Elements, reads AppDir + "Articles/" + ElementID + ".html", scrambles it
// and stores it in the row, through ArticleConnection and ArticleRecordset; OnRowStored
// hears of each row once it is stored. The first error ends the import and propagates: rows
// stored before it keep their new articles, the others their old ones. ArticleRecordset is
// closed on every way out, so the database stays usable after a failed import. A database
// that may not be written (or whose folder may not) is refused before any row is read.
// OnTextCut hears of each file whose text an end-of-file mark (Ctrl-Z) ended while more text
// follows it: the row, the file and the mark's byte offset. The text up to the mark is stored.
void ImportArticles(const std::string& AppDir, const std::function<void(int Id)>& OnRowStored = {},
                    const std::function<void(int Id, const std::string& FileName,
                                             std::size_t Offset)>& OnTextCut = {});

// The source file of an element's article, relative to the program folder.
std::string ArticleSourceName(int Id);
