// The database key the program derives, against the published PBKDF2 answers, against OpenSSL's
// own PBKDF2 (which the engine calls) and against the engine itself: files keyed by the engine
// from a password open with the program's key, and the other way round, in the program and in
// the sqlcipher shell.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "platform/ado/ADODB.h"
#include "platform/ado/DatabaseKey.h"
#include "tests/store/StoreTestSupport.h"

extern char** environ;

namespace {

using namespace std::string_literals;
using StoreTest::ReadFile;
using StoreTest::RunTool;
using StoreTest::TempDir;
using StoreTest::WriteFile;
using testing::HasSubstr;

std::string Hex(std::span<const std::uint8_t> Bytes) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string text;
  for (std::uint8_t b : Bytes) {
    text += Digits[b >> 4];
    text += Digits[b & 15];
  }
  return text;
}

std::span<const std::uint8_t> Bytes(const std::string& S) {
  return {reinterpret_cast<const std::uint8_t*>(S.data()), S.size()};
}

std::string Derived(const std::string& Password, const std::string& Salt, int Iterations,
                    std::size_t Size) {
  std::vector<std::uint8_t> key(Size);
  ADODB::DerivePbkdf2Sha1(Password, Bytes(Salt), Iterations, key);
  return Hex(key);
}

std::string OpenSslPbkdf2(const std::string& Password, const std::string& Salt, int Iterations,
                          std::size_t Size) {
  std::vector<std::uint8_t> key(Size);
  EXPECT_EQ(PKCS5_PBKDF2_HMAC_SHA1(Password.data(), static_cast<int>(Password.size()),
                                   Bytes(Salt).data(), static_cast<int>(Salt.size()), Iterations,
                                   static_cast<int>(Size), key.data()),
            1);
  return Hex(key);
}

// The passwords of the tests that reach the engine: the default, a long one (longer than a
// SHA-1 block, so the HMAC key is its hash), one exactly a block long, Cyrillic in UTF-8.
const std::vector<std::string> Passwords = {
    "rkwo",
    std::string(200, 'q') + "ё",
    std::string(64, 'k'),
    "пароль Пелорина",
};

std::array<std::uint8_t, ADODB::DatabaseSaltSize> SaltOf(const std::string& File) {
  const std::string head = ReadFile(File).substr(0, ADODB::DatabaseSaltSize);
  std::array<std::uint8_t, ADODB::DatabaseSaltSize> salt{};
  std::memcpy(salt.data(), head.data(), salt.size());
  return salt;
}

std::string ProgramKeyOf(const std::string& File, const std::string& Password) {
  ADODB::DatabaseKey key;
  ADODB::DeriveDatabaseKey(Password, SaltOf(File), key);
  return Hex(key.Bytes);
}

struct ShellRun {
  int ExitStatus;
  std::string Out;
  std::string Err;
};

// The sqlcipher command-line shell on File, with Script as its input.
ShellRun Shell(const std::string& File, const std::string& Script) {
  TempDir io;
  WriteFile(io.Path() + "in", Script);
  std::string program = "sqlcipher", file = File, batch = "-batch";
  char* argv[] = {program.data(), batch.data(), file.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, (io.Path() + "in").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (io.Path() + "out").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (io.Path() + "err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    ADD_FAILURE() << "cannot start the sqlcipher shell (scripts/setup installs it): "
                  << std::strerror(rc);
    return {-1, "", ""};
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(io.Path() + "out"),
          ReadFile(io.Path() + "err")};
}

std::string Quoted(const std::string& Text) {
  std::string q = "'";
  for (char c : Text) q += c == '\'' ? "''" : std::string(1, c);
  return q + "'";
}

ShellRun ShellWithPassword(const std::string& File, const std::string& Password,
                           const std::string& Sql) {
  return Shell(File, "PRAGMA key = " + Quoted(Password) + ";\n" + Sql + "\n");
}

ShellRun ShellWithKey(const std::string& File, const std::string& KeyHex, const std::string& Sql) {
  return Shell(File, "PRAGMA key = \"x'" + KeyHex + "'\";\n" + Sql + "\n");
}

std::unique_ptr<ADODB::Connection> Opened(const std::string& File, const std::string& Password) {
  auto connection = ADODB::CreateOleObject<ADODB::Connection>("ADODB.Connection");
  connection->SetProvider(ADODB::JetProvider);
  connection->Properties("Data Source").SetValue(File);
  connection->Properties("Jet OLEDB:Database Password").SetValue(Password);
  connection->Open();
  return connection;
}

TEST(DatabaseKey, GivesThePublishedPbkdf2HmacSha1Answers) {
  struct Case {
    std::string Password, Salt;
    int Iterations;
    std::size_t Size;
    const char* Expected;
  };
  const Case cases[] = {
      {"password", "salt", 1, 20, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
      {"password", "salt", 2, 20, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
      {"password", "salt", 4096, 20, "4b007901b765489abead49d926f721d065a429c1"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {"pass\0word"s, "sa\0lt"s, 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Derived(c.Password, c.Salt, c.Iterations, c.Size), c.Expected)
        << c.Iterations << " iterations, " << c.Size << " bytes";
}

TEST(DatabaseKey, EqualsOpenSslsPbkdf2ForEveryKindOfPassword) {
  std::mt19937 random(12);
  std::string salt(ADODB::DatabaseSaltSize, '\0');
  for (char& c : salt) c = static_cast<char>(random());
  std::vector<std::string> passwords = Passwords;
  passwords.push_back("");
  passwords.push_back(std::string(65, 'k'));
  for (const std::string& password : passwords) {
    ADODB::DatabaseKey key;
    std::array<std::uint8_t, ADODB::DatabaseSaltSize> s{};
    std::memcpy(s.data(), salt.data(), s.size());
    ADODB::DeriveDatabaseKey(password, s, key);
    EXPECT_EQ(Hex(key.Bytes), OpenSslPbkdf2(password, salt, 64000, 32))
        << password.size() << "-byte password";
  }
}

// A file the engine keyed from the password (with a salt of its own choosing) opens with the
// key the program derives: in the program, and in the shell given that key alone. A row the
// program writes then reads back in the shell keyed with the password.
TEST(DatabaseKey, EqualsTheEnginesKeyBothWays) {
  TempDir dir("pelorin ключ");
  for (std::size_t i = 0; i < Passwords.size(); ++i) {
    const std::string& password = Passwords[i];
    const std::string file = dir.Path() + "база " + std::to_string(i) + ".mdb";
    ADODB::CreateDatabase(file, password);
    const auto made = ShellWithPassword(file, password, "CREATE TABLE t(v TEXT);");
    ASSERT_EQ(made.ExitStatus, 0) << made.Err;

    auto connection = Opened(file, password);
    connection->Execute("INSERT INTO t VALUES(?)", {ADODB::Variant::Text("Водород")});
    connection->Close();

    const auto byKey = ShellWithKey(file, ProgramKeyOf(file, password), "SELECT v FROM t;");
    EXPECT_EQ(byKey.Out, "Водород\n") << byKey.Err;
    const auto byPassword = ShellWithPassword(file, password, "SELECT v FROM t;");
    EXPECT_EQ(byPassword.Out, "Водород\n") << byPassword.Err;
    const auto wrong = ShellWithKey(file, ProgramKeyOf(file, password + "!"), "SELECT v FROM t;");
    EXPECT_THAT(wrong.Err, HasSubstr("file is encrypted or is not a database"));
  }
}

TEST(DatabaseKey, ADatabaseMadeByTheToolOpensInTheProgramAndInTheShell) {
  TempDir dir("pelorin папка с пробелами");
  const std::string password = "пароль Пелорина";
  const auto made = RunTool({"create", dir.Path()}, {"PELORIN_DATABASE_PASSWORD=" + password});
  ASSERT_EQ(made.ExitStatus, 0) << made.Err;
  const std::string file = dir.Path() + "Pelorin.mdb";

  auto connection = Opened(file, password);
  ADODB::Recordset rows;
  rows.Open("SELECT * FROM Elements WHERE ElementID=26", connection.get());
  EXPECT_EQ(rows.Fields("ElementNameRussian").Value().AsString(), "Железо");
  rows.Close();
  connection->Close();

  const auto shell = ShellWithPassword(file, password, "SELECT count(*) FROM Elements;");
  EXPECT_EQ(shell.Out, "109\n") << shell.Err;

  // A wrong password is still the provider's error, at Open.
  try {
    Opened(file, "rkwo");
    FAIL() << "a wrong password opened the database";
  } catch (const EOleException& e) {
    EXPECT_THAT(e.Message(), HasSubstr("Недопустимый пароль"));
  }
}

// A key derived ahead serves the next open only for its own file, password and salt: for
// anything else the open derives the key itself and answers as it always does.
TEST(DatabaseKey, APreparedKeyServesOnlyItsFilePasswordAndSalt) {
  TempDir dir("pelorin ключ");
  const std::string file = dir.Path() + "Pelorin.mdb", password = "пароль";
  ADODB::CreateDatabase(file, password);

  ADODB::PrepareKey(file, password);
  Opened(file, password)->Close();

  ADODB::PrepareKey(file, password + "!");
  Opened(file, password)->Close();

  ADODB::PrepareKey(file, password);
  try {
    Opened(file, "rkwo");
    FAIL() << "a wrong password opened the database";
  } catch (const EOleException& e) {
    EXPECT_THAT(e.Message(), HasSubstr("Недопустимый пароль"));
  }
  Opened(file, password)->Close();

  // The same password on a file made anew: another salt, so another key.
  ADODB::PrepareKey(file, password);
  const auto oldSalt = SaltOf(file);
  std::filesystem::remove(file);
  ADODB::CreateDatabase(file, password);
  ASSERT_NE(SaltOf(file), oldSalt);
  Opened(file, password)->Close();
}

// Once the key is prepared, the file opens without its password as often as asked; the key
// serves its own file and salt only, and a file that refuses it is reported as for a wrong
// password.
TEST(DatabaseKey, APreparedKeyOpensItsFileWithoutThePassword) {
  TempDir dir("pelorin ключ");
  const std::string file = dir.Path() + "Pelorin.mdb", other = dir.Path() + "другая.mdb";
  const std::string password = "пароль без копий";
  ADODB::CreateDatabase(file, password);
  ADODB::CreateDatabase(other, password);

  ADODB::PrepareKey(file, password);
  for (int open = 0; open < 3; ++open) {
    auto connection = Opened(file, ADODB::PreparedKeyPassword);
    connection->Execute("CREATE TABLE IF NOT EXISTS t(v TEXT)");
    connection->Close();
  }
  const auto shell = ShellWithPassword(file, password, "SELECT count(*) FROM sqlite_master;");
  EXPECT_EQ(shell.Out, "1\n") << shell.Err;

  auto refused = [](const std::string& File) {
    try {
      Opened(File, ADODB::PreparedKeyPassword);
      return std::string("opened");
    } catch (const EOleException& e) {
      return e.Message();
    }
  };
  EXPECT_THAT(refused(other), HasSubstr("Недопустимый пароль"));
  std::filesystem::remove(file);
  ADODB::CreateDatabase(file, password);
  EXPECT_THAT(refused(file), HasSubstr("Недопустимый пароль"));
  // The key of a wrong password is refused by the file it was derived for.
  ADODB::PrepareKey(other, password + "!");
  EXPECT_THAT(refused(other), HasSubstr("Недопустимый пароль"));
  Opened(other, password)->Close();
}

}  // namespace
