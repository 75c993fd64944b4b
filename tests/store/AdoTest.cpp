/*
 * Drives connections, recordsets and variants against database files made afresh in temporary
 * folders. The usual path is to build a two-row table, prepare a connection from file and
 * password, open it, then execute statements or walk a recordset over it. Failures are checked by
 * error code or message text, and failed opens also by the file's bytes, which must not change.
 * Connections and recordsets are strict about order: opening an open one or closing a closed one
 * raises.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ado/ADODB.h"
#include "platform/vcl/SysUtils.h"
#include "tests/store/StoreTestSupport.h"

namespace {

using namespace ADODB;
using namespace std::string_literals;
using StoreTest::FolderListing;
using StoreTest::ReadFile;
using StoreTest::TempDir;
using StoreTest::WriteFile;
using testing::HasSubstr;
using testing::Not;

// These two differ in every way that matters to a search: ExpectOpenFails looks for both in each
// error message, so neither may be a phrase that a message could hold by chance.
const std::string Password = "correct horse";
const std::string OtherPassword = "battery staple";

// Returns the connection prepared but not opened, so a test can still change the provider or
// expect Open itself to fail.
std::unique_ptr<Connection> NewConnection(const std::string& File, const std::string& Pw) {
  auto connection = CreateOleObject<Connection>("adodb.connection");
  connection->SetProvider("Microsoft.Jet.OLEDB.4.0");
  connection->Properties("Data Source").SetValue(File);
  connection->Properties("Jet OLEDB:Database Password").SetValue(Pw);
  return connection;
}

// Row 1 holds the bytes 3c 70 3e, which read back as "<p>", and a name; row 2 holds NULL in both
// columns. Later tests count on these two rows and on ElementID being the primary key.
std::string MakeElements(const TempDir& Dir) {
  const std::string file = Dir.Path() + "Pelorin.mdb";
  StoreTest::MakeDatabase(
      file, Password,
      {"CREATE TABLE Elements(ElementID INTEGER PRIMARY KEY, ElementHTMLSource BLOB, "
       "ElementNameRussian TEXT)",
       "INSERT INTO Elements VALUES(1, x'3c703e', 'Водород')",
       "INSERT INTO Elements VALUES(2, NULL, NULL)"});
  return file;
}

// Open must fail with a message holding Expected, leave the file as it was and never name
// either password.
void ExpectOpenFails(const std::string& File, const std::string& Pw, const std::string& Expected) {
  // The state is taken before the attempt, so a file that Open creates is noticed as well as one
  // that it changes.
  const bool existed = FileExists(File);
  const std::string before = existed ? ReadFile(File) : "";
  auto connection = NewConnection(File, Pw);
  try {
    connection->Open();
    // FAIL returns from this function, so the checks after the try block run only when Open has
    // raised.
    FAIL() << "Open succeeded";
  } catch (const EOleException& e) {
    EXPECT_THAT(e.Message(), HasSubstr(Expected));
    EXPECT_THAT(e.Message(), Not(HasSubstr(Password)));
    EXPECT_THAT(e.Message(), Not(HasSubstr(OtherPassword)));
  }
  EXPECT_FALSE(connection->IsOpen());
  // An assertion rather than an expectation, because reading the file below makes sense only if
  // its existence has not changed.
  ASSERT_EQ(FileExists(File), existed);
  if (existed) {
    EXPECT_EQ(ReadFile(File), before) << "the file was written";
  }
}

TEST(AdoObjects, AreCreatedByTheirIdentifiersInAnyCase) {
  // The temporary owner lives to the end of the full expression, so the cast sees a live object;
  // the pointer is compared with null and not kept.
  EXPECT_NE(dynamic_cast<Connection*>(CreateOleObject("adodb.connection").get()), nullptr);
  EXPECT_NE(dynamic_cast<Connection*>(CreateOleObject("ADODB.Connection").get()), nullptr);
  EXPECT_NE(dynamic_cast<Recordset*>(CreateOleObject("adodb.recordset").get()), nullptr);
  EXPECT_NE(dynamic_cast<Recordset*>(CreateOleObject("AdoDb.RecordSet").get()), nullptr);
}

TEST(AdoObjects, UnknownIdentifierIsAnInvalidClassString) {
  // Matching ignores case but nothing else: the third identifier differs from a known one by a
  // single trailing space and is still refused.
  for (const char* id : {"adodb.command", "", "adodb.connection ", "Excel.Application"}) {
    try {
      CreateOleObject(id);
      FAIL() << id;
    } catch (const EOleException& e) {
      EXPECT_EQ(e.Message(), "Недопустимая строка с указанием класса");
      EXPECT_EQ(e.ErrorCode(), hrInvalidClassString);
    }
  }
}

TEST(AdoObjects, TypedCreationRefusesTheOtherKind) {
  EXPECT_THROW(CreateOleObject<Recordset>("adodb.connection"), EOleException);
}

TEST(AdoConnection, ServesOnlyTheJetProvider) {
  TempDir dir;
  const std::string file = MakeElements(dir);
  for (const char* provider : {"", "SQLOLEDB", "Microsoft.ACE.OLEDB.12.0"}) {
    auto connection = NewConnection(file, Password);
    // Replaces the provider that NewConnection has set. The file and password are right, so the
    // provider is the one thing left that can make Open fail.
    connection->SetProvider(provider);
    try {
      connection->Open();
      FAIL() << provider;
    } catch (const EOleException& e) {
      EXPECT_THAT(e.Message(), HasSubstr("Не удается найти поставщик"));
      EXPECT_EQ(e.ErrorCode(), adErrProviderNotFound);
    }
    EXPECT_FALSE(connection->IsOpen());
  }
  auto connection = NewConnection(file, Password);
  connection->SetProvider("microsoft.jet.oledb.4.0");
  connection->Open();
  EXPECT_TRUE(connection->IsOpen());
}

TEST(AdoConnection, KnowsOnlyItsTwoProperties) {
  Connection connection;
  // Set under one spelling and read under another, which shows that both reach the same stored
  // property.
  connection.Properties("data source").SetValue("x");
  EXPECT_EQ(connection.Properties("Data Source").Value(), "x");
  try {
    connection.Properties("User ID");
    FAIL();
  } catch (const EOleException& e) {
    EXPECT_EQ(e.ErrorCode(), adErrItemNotFound);
  }
}

TEST(AdoConnection, MissingFileIsReportedAndNotCreated) {
  TempDir dir;
  const std::string file = dir.Path() + "Pelorin.mdb";
  ExpectOpenFails(file, Password, "Не удается найти файл '" + file + "'");
  EXPECT_TRUE(FolderListing(dir.Path()).empty());
  // Here the parent folders are missing too; the listing afterwards shows that Open has not made
  // them on the way.
  ExpectOpenFails(dir.Path() + "no/such/folder/Pelorin.mdb", Password, "Не удается найти файл");
  EXPECT_TRUE(FolderListing(dir.Path()).empty());
}

TEST(AdoConnection, WrongPasswordIsReportedAtOpen) {
  TempDir dir;
  const std::string file = MakeElements(dir);
  ExpectOpenFails(file, OtherPassword, "Недопустимый пароль");
  ExpectOpenFails(file, "", "Недопустимый пароль");
  // Listed after two failed opens, so a side file from either attempt would show up here.
  EXPECT_EQ(FolderListing(dir.Path()), std::vector<std::string>{"Pelorin.mdb"})
      << "no journal left behind";
}

TEST(AdoConnection, FileThatIsNotADatabaseIsReported) {
  TempDir dir;
  const std::string file = dir.Path() + "Pelorin.mdb";
  WriteFile(file, "<html>not a database</html>\r\n");
  ExpectOpenFails(file, Password, "Нераспознаваемый формат базы данных '" + file + "'");
}

TEST(AdoConnection, EmptyFileIsNotTakenForAnEmptyDatabase) {
  TempDir dir;
  const std::string file = dir.Path() + "Pelorin.mdb";
  WriteFile(file, "");
  ExpectOpenFails(file, Password, "файл пуст");
}

TEST(AdoConnection, UnencryptedDatabaseIsReported) {
  TempDir dir;
  const std::string file = dir.Path() + "Pelorin.mdb";
  std::string page(1024, '\0');
  // The s suffix keeps the zero byte at the end of the literal, which makes it exactly the 16
  // bytes that begin a plain SQLite file. The page keeps its size of 1024 because 16 bytes replace
  // 16.
  page.replace(0, 16, "SQLite format 3\0"s);
  WriteFile(file, page);
  ExpectOpenFails(file, Password, "не зашифрована");
}

TEST(AdoConnection, APooledSessionServesTheNextOpenOfTheSameFileAndPassword) {
  TempDir dir;
  const std::string file = MakeElements(dir);
  // Pooling must be invisible except in speed: each step below pools a session that fits or does
  // not fit the next open, and the outcome has to be what it would be without a pool.
  PoolSession(file, Password);
  auto connection = NewConnection(file, Password);
  connection->Open();
  ADODB::Recordset rows;
  rows.Open("SELECT * FROM Elements", connection.get());
  EXPECT_FALSE(rows.Eof());
  rows.Close();
  connection->Close();
  // Pooled with a wrong password, or for another file: the open reports as it always does.
  PoolSession(file, OtherPassword);
  ExpectOpenFails(file, OtherPassword, "Недопустимый пароль");
  // The pooled session is for a file that does not exist, and the open of the real file must
  // neither use it nor fail because of it.
  PoolSession(dir.Path() + "other.mdb", Password);
  auto again = NewConnection(file, Password);
  again->Open();
  EXPECT_TRUE(again->IsOpen());
  // The pooled session has the right password but the open does not; serving it would let a wrong
  // password through.
  PoolSession(file, Password);
  ExpectOpenFails(file, OtherPassword, "Недопустимый пароль");
  EXPECT_EQ(FolderListing(dir.Path()), std::vector<std::string>{"Pelorin.mdb"});
}

TEST(AdoConnection, FolderIsReported) {
  TempDir dir;
  ExpectOpenFails(dir.Path(), Password, "это папка");
}

TEST(AdoConnection, TruncatedDatabaseIsReportedAsDamaged) {
  TempDir dir;
  const std::string file = MakeElements(dir);
  {
    auto connection = NewConnection(file, Password);
    connection->Open();
    // Adds 58 rows of 3000 bytes each, about 174000 bytes, so that half of the file still leaves
    // many pages. The id doubles as the fill byte, which makes the blobs differ from row to row.
    for (int id = 3; id <= 60; ++id)
      connection->Execute("INSERT INTO Elements VALUES(?, ?, 'x')",
                          {id, Variant::Bytes(std::string(3000, static_cast<char>(id)))});
    connection->Close();
  }
  const std::string whole = ReadFile(file);
  // The first cut below rounds half the size down to a multiple of 1024: 200000 bytes would give
  // 100000 / 1024 = 97 pages, or 99328 bytes. The second, 1500, is one page and 476 bytes, so it
  // can't be a whole number of pages.
  ASSERT_GT(whole.size(), 8192u);
  // Cut at a page boundary, the first page still decrypts but the tree is short.
  WriteFile(file, whole.substr(0, whole.size() / 2 / 1024 * 1024));
  ExpectOpenFails(file, Password, "повреждена");
  // Cut inside a page: the size alone gives it away.
  WriteFile(file, whole.substr(0, 1500));
  ExpectOpenFails(file, Password, "не является базой данных или поврежден");
}

TEST(AdoConnection, OpenTwiceAndCloseTwiceAreRefused) {
  TempDir dir;
  auto connection = NewConnection(MakeElements(dir), Password);
  connection->Open();
  try {
    connection->Open();
    FAIL();
  } catch (const EOleException& e) {
    EXPECT_EQ(e.ErrorCode(), adErrObjectOpen);
  }
  connection->Close();
  try {
    connection->Close();
    FAIL();
  } catch (const EOleException& e) {
    EXPECT_EQ(e.ErrorCode(), adErrObjectClosed);
  }
  // A closed connection refuses statements too, even one that touches no table.
  EXPECT_THROW(connection->Execute("SELECT 1"), EOleException);
}

TEST(AdoConnection, ExecuteBindsBytesTextIntegersAndNull) {
  TempDir dir;
  const std::string file = MakeElements(dir);
  auto connection = NewConnection(file, Password);
  connection->Open();
  // Quotes would break a statement put together as text, the zero byte would cut a C string short,
  // and C0 FF is not valid UTF-8. The s suffix keeps the bytes after the zero.
  const std::string bytes = "it's \"quoted\"\0\r\n\xC0\xFF #[PathElementIMG]"s;
  connection->Execute("INSERT INTO Elements VALUES(?, ?, ?)",
                      {7, Variant::Bytes(bytes), Variant::Text("Азот")});
  // A default-constructed Variant binds as NULL, replacing the name that row 1 started with.
  connection->Execute("UPDATE Elements SET ElementNameRussian=? WHERE ElementID=?", {Variant(), 1});
  Recordset rows;
  rows.Open("SELECT * FROM Elements WHERE ElementID=7", connection.get());
  // Compared as a Variant first, because equality also covers the kind: the same bytes returned as
  // text would not be equal.
  EXPECT_EQ(rows.Fields("ElementHTMLSource").Value(), Variant::Bytes(bytes));
  EXPECT_EQ(rows.Fields("ElementHTMLSource").Value().AsString(), bytes);
  EXPECT_EQ(rows.Fields("ElementNameRussian").Value().AsString(), "Азот");
  EXPECT_EQ(rows.Fields("elementid").Value().AsInteger(), 7);
  // The recordset has to be closed before it can be opened on another query.
  rows.Close();
  rows.Open("SELECT * FROM Elements WHERE ElementID=1", connection.get());
  EXPECT_TRUE(rows.Fields("ElementNameRussian").Value().IsNull());
}

TEST(AdoConnection, ExecuteRunsExactlyOneStatement) {
  TempDir dir;
  const std::string file = MakeElements(dir);
  auto connection = NewConnection(file, Password);
  connection->Open();
  // Both statements are valid alone, so the refusal is for there being two, and the first must not
  // run before the second is noticed. The next two calls pass too few and too many parameters for
  // one placeholder.
  EXPECT_THROW(connection->Execute("DELETE FROM Elements; DELETE FROM Elements"), EOleException);
  EXPECT_THROW(connection->Execute("DELETE FROM Elements WHERE ElementID=?", {}), EOleException);
  EXPECT_THROW(connection->Execute("DELETE FROM Elements WHERE ElementID=?", {1, 2}),
               EOleException);
  EXPECT_THROW(connection->Execute(""), EOleException);
  EXPECT_THROW(connection->Execute("UPDATE Nowhere SET x=1"), EOleException);
  // A closing semicolon followed by blanks is still one statement. It changes names but no row
  // count, so the count of 2 below tells whether a DELETE got through.
  connection->Execute("UPDATE Elements SET ElementNameRussian='x';  \n");
  connection->Close();
  EXPECT_EQ(StoreTest::StoredArticles(file, Password).size(), 2u) << "nothing was deleted";
}

TEST(AdoConnection, FailingStatementChangesNothing) {
  TempDir dir;
  const std::string file = MakeElements(dir);
  const auto before = StoreTest::StoredArticles(file, Password);
  auto connection = NewConnection(file, Password);
  connection->Open();
  // The second row collides with the first: the whole statement is undone.
  EXPECT_THROW(connection->Execute("UPDATE Elements SET ElementID=1, ElementHTMLSource=x'00'"),
               EOleException);
  // Row 1 can take the new values, since its id is already 1; row 2 then hits the primary key.
  // Without the undo, row 1 would be left with the new blob and the comparison would show it.
  connection->Close();
  EXPECT_EQ(StoreTest::StoredArticles(file, Password), before);
}

TEST(AdoConnection, ChangePasswordReencryptsTheFile) {
  TempDir dir;
  const std::string file = MakeElements(dir);
  const auto before = StoreTest::StoredArticles(file, Password);
  auto connection = NewConnection(file, Password);
  connection->Open();
  // An empty new password is refused, and the refusal leaves the connection open for the real
  // change that follows.
  EXPECT_THROW(connection->ChangePassword(""), EOleException);
  connection->ChangePassword(OtherPassword);
  connection->Close();
  ExpectOpenFails(file, Password, "Недопустимый пароль");
  // Opening with the new password and finding the same articles shows that the content came
  // through the change whole.
  EXPECT_EQ(StoreTest::StoredArticles(file, OtherPassword), before);
}

TEST(AdoCreateDatabase, RefusesAnExistingFile) {
  TempDir dir;
  const std::string file = dir.Path() + "Pelorin.mdb";
  // The content is no database at all, so the refusal rests on the file being there and not on
  // what it holds.
  WriteFile(file, "precious");
  try {
    CreateDatabase(file, Password);
    FAIL();
  } catch (const EOleException& e) {
    EXPECT_THAT(e.Message(), HasSubstr("уже существует"));
  }
  EXPECT_EQ(ReadFile(file), "precious");
}

TEST(AdoCreateDatabase, MakesAFileOnlyItsPasswordOpens) {
  TempDir dir;
  const std::string file = dir.Path() + "new.mdb";
  CreateDatabase(file, Password);
  EXPECT_GT(ReadFile(file).size(), 0u);
  // A plain SQLite file starts with this text, so its absence shows that the new file is encrypted
  // from its first page.
  EXPECT_THAT(ReadFile(file), Not(HasSubstr("SQLite format 3")));
  ExpectOpenFails(file, OtherPassword, "Недопустимый пароль");
  auto connection = NewConnection(file, Password);
  connection->Open();
  connection->Close();
}

// Gives each test its own open connection to a fresh two-row table and a recordset that is not yet
// open.
class AdoRecordset : public testing::Test {
 protected:
  void SetUp() override {
    FConnection = NewConnection(MakeElements(FDir), Password);
    FConnection->Open();
  }
  // Declaration order matters: members are destroyed in reverse, so the recordset goes first, then
  // the connection it was opened on, and the folder with the database file last.
  TempDir FDir;
  std::unique_ptr<Connection> FConnection;
  Recordset FRows;
};

TEST_F(AdoRecordset, WalksTheRowsFromTheFirst) {
  FRows.Open("SELECT * FROM Elements ORDER BY ElementID", FConnection.get());
  ASSERT_FALSE(FRows.Eof());
  EXPECT_EQ(FRows.Fields("ElementID").Value().AsInteger(), 1);
  EXPECT_EQ(FRows.Fields("ElementNameRussian").Value().AsString(), "Водород");
  EXPECT_EQ(FRows.Fields("ElementHTMLSource").Value().AsString(), "<p>");
  FRows.MoveNext();
  ASSERT_FALSE(FRows.Eof());
  EXPECT_EQ(FRows.Fields("ElementID").Value().AsInteger(), 2);
  FRows.MoveNext();
  EXPECT_TRUE(FRows.Eof());
  FRows.Close();
}

TEST_F(AdoRecordset, ReadsNullAsNull) {
  FRows.Open("SELECT * FROM Elements WHERE ElementID=2", FConnection.get());
  // The reference is used while row 2 is still the current row; the recordset is neither moved nor
  // closed before the last check.
  const Variant& html = FRows.Fields("ElementHTMLSource").Value();
  EXPECT_TRUE(html.IsNull());
  EXPECT_TRUE(FRows.Fields("ElementNameRussian").Value().IsNull());
  EXPECT_THROW(html.AsInteger(), EConvertError);
  EXPECT_THROW(html.AsString(), EConvertError);
}

TEST_F(AdoRecordset, NoRowsIsAtEndAtOnce) {
  FRows.Open("SELECT * FROM Elements WHERE ElementID=200", FConnection.get());
  // An empty result is an open recordset standing at its end: reading a field or moving on raises,
  // but Close is still accepted.
  EXPECT_TRUE(FRows.Eof());
  EXPECT_THROW(FRows.Fields("ElementID"), EOleException);
  EXPECT_THROW(FRows.MoveNext(), EOleException);
  FRows.Close();
}

TEST_F(AdoRecordset, SecondOpenIsRefusedUntilClosed) {
  FRows.Open("SELECT * FROM Elements", FConnection.get());
  try {
    FRows.Open("SELECT * FROM Elements", FConnection.get());
    FAIL();
  } catch (const EOleException& e) {
    EXPECT_EQ(e.ErrorCode(), adErrObjectOpen);
    EXPECT_THAT(e.Message(), HasSubstr("не допускается, если объект открыт"));
  }
  FRows.Close();
  FRows.Open("SELECT * FROM Elements WHERE ElementID=2", FConnection.get());
  EXPECT_EQ(FRows.Fields("ElementID").Value().AsInteger(), 2);
}

TEST_F(AdoRecordset, ClosedRecordsetRefusesEverything) {
  // The recordset has not been opened here, and even asking for the end raises rather than
  // answering true, so a loop over a forgotten Open can't pass for an empty result.
  EXPECT_THROW(FRows.Eof(), EOleException);
  EXPECT_THROW(FRows.MoveNext(), EOleException);
  EXPECT_THROW(FRows.Fields("ElementID"), EOleException);
  EXPECT_THROW(FRows.Close(), EOleException);
}

TEST_F(AdoRecordset, UnknownFieldIsReported) {
  FRows.Open("SELECT * FROM Elements", FConnection.get());
  try {
    FRows.Fields("ElementSymbol");
    FAIL();
  } catch (const EOleException& e) {
    EXPECT_EQ(e.ErrorCode(), adErrItemNotFound);
  }
}

TEST_F(AdoRecordset, NeedsAnOpenConnection) {
  // A null connection and a closed one are both refused, and the recordset stays closed after
  // either.
  EXPECT_THROW(FRows.Open("SELECT * FROM Elements", nullptr), EOleException);
  FConnection->Close();
  try {
    FRows.Open("SELECT * FROM Elements", FConnection.get());
    FAIL();
  } catch (const EOleException& e) {
    EXPECT_EQ(e.ErrorCode(), adErrInvalidConnection);
  }
  EXPECT_FALSE(FRows.IsOpen());
}

TEST_F(AdoRecordset, FailedOpenLeavesItClosed) {
  EXPECT_THROW(FRows.Open("SELECT * FROM Nowhere", FConnection.get()), EOleException);
  EXPECT_FALSE(FRows.IsOpen());
  // Opening again without a Close works, because the failed attempt did not leave the recordset
  // marked as open.
  FRows.Open("SELECT * FROM Elements", FConnection.get());
}

TEST_F(AdoRecordset, KeepsItsRowsWhileTheTableChanges) {
  FRows.Open("SELECT * FROM Elements ORDER BY ElementID", FConnection.get());
  // Both changes come after Open and before the recordset moves. The first row must still read
  // "<p>", not 100000 letters, and the deleted second row must still be reached, so the rows are
  // those of the moment of opening.
  FConnection->Execute("UPDATE Elements SET ElementHTMLSource=? WHERE ElementID=1",
                       {Variant::Bytes(std::string(100000, 'z'))});
  FConnection->Execute("DELETE FROM Elements WHERE ElementID=2");
  EXPECT_EQ(FRows.Fields("ElementHTMLSource").Value().AsString(), "<p>");
  FRows.MoveNext();
  EXPECT_EQ(FRows.Fields("ElementID").Value().AsInteger(), 2);
}

TEST(AdoVariant, Converts) {
  EXPECT_EQ(Variant(42).AsInteger(), 42);
  EXPECT_EQ(Variant(42).AsString(), "42");
  EXPECT_EQ(Variant::Text("26").AsInteger(), 26);
  // Blanks around a number are accepted, but the whole of the rest must be one number: "12abc" and
  // "+-1" below raise instead of giving 12 or -1.
  EXPECT_EQ(Variant::Text(" -3 ").AsInteger(), -3);
  EXPECT_EQ(Variant::Bytes("a\0b"s).AsString(), "a\0b"s);
  EXPECT_THROW(Variant().AsInteger(), EConvertError);
  EXPECT_THROW(Variant::Text("Fe").AsInteger(), EConvertError);
  EXPECT_THROW(Variant::Text("").AsInteger(), EConvertError);
  EXPECT_THROW(Variant::Text("12abc").AsInteger(), EConvertError);
  EXPECT_THROW(Variant::Text("+-1").AsInteger(), EConvertError);
  // 2 to the power 40 is 1099511627776, too large for a 32-bit integer, so AsInteger raises
  // instead of cutting it down, while AsInt64 returns it whole.
  EXPECT_THROW(Variant(std::int64_t{1} << 40).AsInteger(), EConvertError);
  EXPECT_EQ(Variant(std::int64_t{1} << 40).AsInt64(), std::int64_t{1} << 40);
  EXPECT_NE(Variant::Text("x"), Variant::Bytes("x"));
  // Two null variants are equal here, unlike NULL compared with NULL in SQL.
  EXPECT_EQ(Variant(), Variant());
}

TEST(AdoOleRef, UsingAnEmptyReferenceRaises) {
  OleRef<Recordset> rows;
  EXPECT_FALSE(rows);
  // Going through an empty reference raises the same exception type as a failing object, so one
  // handler catches both.
  EXPECT_THROW(rows->Close(), EOleException);
  rows = CreateOleObject<Recordset>("adodb.recordset");
  EXPECT_TRUE(rows);
  rows.reset();
  // The second reset acts on a reference that is already empty and must change nothing.
  rows.reset();
  EXPECT_EQ(rows.get(), nullptr);
}

}  // namespace
