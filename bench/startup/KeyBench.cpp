// The database key at start-up, both ways: the program's derivation (the HMAC states hashed
// once, the two blocks on two threads) and the engine's (handed the password, it derives the
// key at the first read through OpenSSL's PBKDF2), alone and as part of a whole open.

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/ado/ADODB.h"
#include "platform/ado/DatabaseKey.h"

namespace {

namespace fs = std::filesystem;

const std::string Password = "rkwo";
constexpr std::array<std::uint8_t, ADODB::DatabaseSaltSize> Salt = {
    0x3b, 0x91, 0x07, 0xe2, 0x55, 0x10, 0xca, 0x48, 0x6f, 0x2d, 0x99, 0x01, 0xb4, 0x7e, 0x23, 0xd6};

// One database with a table, made once and removed at exit.
class Database {
 public:
  Database() {
    std::string pattern = (fs::temp_directory_path() / "pelorin-keybench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    FFolder = pattern;
    FFile = FFolder + "/Pelorin.mdb";
    ADODB::CreateDatabase(FFile, Password);
    ADODB::Connection c;
    c.SetProvider(ADODB::JetProvider);
    c.Properties("Data Source").SetValue(FFile);
    c.Properties("Jet OLEDB:Database Password").SetValue(Password);
    c.Open();
    c.Execute("CREATE TABLE Elements(ElementID INTEGER PRIMARY KEY, ElementHTMLSource BLOB)");
    c.Close();
  }
  ~Database() {
    std::error_code ignored;
    fs::remove_all(FFolder, ignored);
  }
  const std::string& File() const { return FFile; }

 private:
  std::string FFolder, FFile;
};

const Database& TheDatabase() {
  static const Database database;
  return database;
}

void ProgramKey(benchmark::State& State) {
  for (auto _ : State) {
    ADODB::DatabaseKey key;
    ADODB::DeriveDatabaseKey(Password, Salt, key);
    benchmark::DoNotOptimize(key.Bytes);
  }
}
BENCHMARK(ProgramKey)->Unit(benchmark::kMillisecond)->UseRealTime();

// One 20-byte block alone: what the two-block key would take on one thread is twice this.
void ProgramKeyOneBlock(benchmark::State& State) {
  std::array<std::uint8_t, 20> block{};
  for (auto _ : State) {
    ADODB::DerivePbkdf2Sha1(Password, Salt, ADODB::DatabaseKeyIterations, block);
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK(ProgramKeyOneBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the engine calls to derive the key from the password.
void OpenSslPbkdf2(benchmark::State& State) {
  std::array<std::uint8_t, ADODB::DatabaseKeySize> key{};
  for (auto _ : State) {
    PKCS5_PBKDF2_HMAC_SHA1(Password.data(), static_cast<int>(Password.size()), Salt.data(),
                           static_cast<int>(Salt.size()), ADODB::DatabaseKeyIterations,
                           static_cast<int>(key.size()), key.data());
    benchmark::DoNotOptimize(key);
  }
}
BENCHMARK(OpenSslPbkdf2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine's way: opened with the password, the key derived at the first read.
void EngineOpenWithPassword(benchmark::State& State) {
  const std::string& file = TheDatabase().File();
  for (auto _ : State) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_key(db, Password.data(), static_cast<int>(Password.size()));
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
      State.SkipWithError("the password did not open the database");
    sqlite3_close_v2(db);
  }
}
BENCHMARK(EngineOpenWithPassword)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's way: the connection's Open, which derives the key and hands it over raw.
void ProgramOpen(benchmark::State& State) {
  const std::string& file = TheDatabase().File();
  for (auto _ : State) {
    ADODB::Connection c;
    c.SetProvider(ADODB::JetProvider);
    c.Properties("Data Source").SetValue(file);
    c.Properties("Jet OLEDB:Database Password").SetValue(Password);
    c.Open();
    c.Close();
  }
}
BENCHMARK(ProgramOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
