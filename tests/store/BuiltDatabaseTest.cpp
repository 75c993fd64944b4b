// Checks the database the build puts into the program folder against the article sources
// beside it.

#include <gtest/gtest.h>

#include "platform/vcl/SysUtils.h"
#include "store/ArticleDatabase.h"
#include "store/ArticleImport.h"
#include "store/HTMLTools.h"
#include "store/PaswFunc.h"
#include "tests/store/StoreTestSupport.h"

namespace {

TEST(BuiltDatabase, HoldsEveryArticleOfTheProgramFolder) {
  const std::string appDir = PELORIN_APPDIR "/";
  const std::string file = ArticleDatabaseFile(appDir);
  // A tree without a built database skips the test instead of failing it.
  if (!FileExists(file)) GTEST_SKIP() << file << " has not been built";
  const auto stored = StoreTest::StoredArticles(file, DatabasePassword());
  ASSERT_EQ(stored.size(), 109u);
  int id = 1;
  for (const auto& [rowId, article] : stored) {
    // The map runs in ascending order, so counting along from 1 catches a gap: with row 5 absent,
    // id 5 would meet row 6.
    ASSERT_EQ(rowId, id++);
    ASSERT_FALSE(article.IsNull()) << "element " << rowId << " has no article";
    // Unscrambles the article and compares it with its source read as text.
    EXPECT_EQ(ScrambleText(article.AsString()), ReadTextFile(appDir + ArticleSourceName(rowId)))
        << "element " << rowId;
  }
}

}  // namespace
