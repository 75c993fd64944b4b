// How long the article store takes where a user waits: opening the database at start-up
// (the password's key derivation dominates), reading one article when a cell is clicked,
// and the whole import of the 109 articles.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/AppSettings.h"
#include "store/ArticleDatabase.h"
#include "store/ArticleImport.h"
#include "store/PaswFunc.h"
#include "tools/pelorin-db/DatabaseMaintenance.h"

namespace {

namespace fs = std::filesystem;

// About the size of a real article: 8 KB of CP1251 text in short lines, with image markers.
std::string Article(int Id) {
  std::string text = "<html><head><title>" + std::to_string(Id) + "</title></head><body>\r\n";
  for (int line = 0; text.size() < 8000; ++line)
    text += "<p>\xD5\xE8\xEC\xE8\xF7\xE5\xF1\xEA\xE8\xE9 \xFD\xEB\xE5\xEC\xE5\xED\xF2 '" +
            std::to_string(line) + "' <img src=\"#[PathElementIMG]" + std::to_string(Id) +
            ".gif\"></p>\r\n";
  return text + "</body></html>\r\n";
}

// A program folder with a filled database, made once and removed at exit.
class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "pelorin-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    FPath = pattern + "/";
    fs::create_directories(FPath + "Articles");
    for (int id = 1; id <= 109; ++id)
      std::ofstream(FPath + ArticleSourceName(id), std::ios::binary) << Article(id);
    PelorinDb::CreateArticleDatabase(ArticleDatabaseFile(FPath), DatabasePassword());
    AppDir = FPath;
    OpenArticleDatabase(AppDir);
    ImportArticles(AppDir);
    CloseArticleDatabase();
  }
  ~Folder() {
    ClearArticleDatabaseReferences();
    fs::remove_all(FPath);
  }
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

void UseTheFolder() {
  static Folder folder;
  AppDir = folder.Path();
}

// The article window's read of one row, unscrambled.
std::string ReadArticle(int Id) {
  ArticleRecordset->Open("SELECT * FROM Elements WHERE ElementID=" + std::to_string(Id),
                         ArticleConnection.get());
  std::string text = ScrambleText(ArticleRecordset->Fields("ElementHTMLSource").Value().AsString());
  benchmark::DoNotOptimize(ArticleRecordset->Fields("ElementNameRussian").Value());
  ArticleRecordset->Close();
  return text;
}

void BM_OpenDatabaseAndReadArticle(benchmark::State& State) {
  UseTheFolder();
  for (auto _ : State) {
    OpenArticleDatabase(AppDir);
    benchmark::DoNotOptimize(ReadArticle(26));
    CloseArticleDatabase();
  }
}
BENCHMARK(BM_OpenDatabaseAndReadArticle)->Unit(benchmark::kMillisecond);

void BM_ReadArticleFromOpenDatabase(benchmark::State& State) {
  UseTheFolder();
  OpenArticleDatabase(AppDir);
  for (auto _ : State) benchmark::DoNotOptimize(ReadArticle(26));
  CloseArticleDatabase();
}
BENCHMARK(BM_ReadArticleFromOpenDatabase)->Unit(benchmark::kMicrosecond);

void BM_ImportAllArticles(benchmark::State& State) {
  UseTheFolder();
  OpenArticleDatabase(AppDir);
  for (auto _ : State) ImportArticles(AppDir);
  CloseArticleDatabase();
  State.counters["articles"] = 109;
}
BENCHMARK(BM_ImportAllArticles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
