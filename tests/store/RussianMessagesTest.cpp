// Every message the program can show in its error box, in Russian, with the file it names:
// the database's, the picture loader's, the input and output errors and the conversions.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

#include "platform/ado/ADODB.h"
#include "platform/vcl/Graphics.h"
#include "store/HTMLTools.h"
#include "tests/store/StoreTestSupport.h"

namespace {

using namespace ADODB;
using StoreTest::TempDir;
using StoreTest::WriteFile;

// Cyrillic letters and spaces, so every case that makes or opens a database with it also carries a
// non-ASCII password through the provider.
const std::string Password = "пароль с пробелом";

// Only sets the properties and opens nothing, so File need not exist yet. The connection comes
// back closed: a case calls Open itself to raise its error, or leaves it closed to test just that.
std::unique_ptr<Connection> NewConnection(const std::string& File, const std::string& Pw) {
  auto connection = CreateOleObject<Connection>("ADODB.Connection");
  connection->SetProvider(JetProvider);
  connection->Properties("Data Source").SetValue(File);
  connection->Properties("Jet OLEDB:Database Password").SetValue(Pw);
  return connection;
}

// One row of the table below. Raise has to end in an exception derived from std::exception; the
// test counts a normal return as a failure. Each call gets a folder of its own, so rows may reuse
// the same file names.
struct Case {
  const char* What;
  // Raises the error in the folder given, which ends with "/".
  std::function<void(const std::string& Dir)> Raise;
  // The whole message; "<dir>" stands for the folder.
  std::string Expected;
};

// Puts Dir in place of each "<dir>", five characters long: "<dir>red.bmp" with Dir "/tmp/a/"
// becomes "/tmp/a/red.bmp". The search starts again from the beginning after each replacement, so
// Dir itself must not contain "<dir>", or the loop would not end.
std::string Expand(std::string Text, const std::string& Dir) {
  for (std::size_t at; (at = Text.find("<dir>")) != std::string::npos;) Text.replace(at, 5, Dir);
  return Text;
}

// A valid database encrypted with Password, holding one row whose ElementID is 1. The cases below
// rely on that: a query for 999 finds nothing, while a query without a condition has a current
// row.
void MakeElements(const std::string& Dir) {
  StoreTest::MakeDatabase(Dir + "Pelorin.mdb", Password,
                          {"CREATE TABLE Elements(ElementID INTEGER PRIMARY KEY, "
                           "ElementHTMLSource BLOB, ElementNameRussian TEXT)",
                           "INSERT INTO Elements VALUES(1, NULL, NULL)"});
}

// Hands the caller an open connection that it owns. In the one-line cases the temporary lives to
// the end of the full expression, so the connection is still open when the second Open or the
// Execute runs on it.
std::unique_ptr<Connection> OpenElements(const std::string& Dir) {
  MakeElements(Dir);
  auto connection = NewConnection(Dir + "Pelorin.mdb", Password);
  connection->Open();
  return connection;
}

const Case Cases[] = {
    {"a missing database",
     [](const std::string& D) { NewConnection(D + "Pelorin.mdb", Password)->Open(); },
     "Не удается найти файл '<dir>Pelorin.mdb'."},
    {"a wrong password",
     [](const std::string& D) {
       // The file must exist and be valid under Password, so that the password is the only thing
       // wrong; otherwise the message for a missing file would come instead.
       MakeElements(D);
       NewConnection(D + "Pelorin.mdb", "не тот")->Open();
     },
     "Недопустимый пароль: пароль базы данных не подходит к файлу '<dir>Pelorin.mdb'."},
    {"an empty password",
     [](const std::string& D) {
       // The same valid file, yet an empty password has a message of its own, which names no file.
       MakeElements(D);
       NewConnection(D + "Pelorin.mdb", "")->Open();
     },
     "Недопустимый пароль: пароль базы данных пуст."},
    {"an empty database file",
     [](const std::string& D) {
       // The file exists but has no bytes, which the message tells apart from both a missing file
       // and one with the wrong content.
       WriteFile(D + "Pelorin.mdb", "");
       NewConnection(D + "Pelorin.mdb", Password)->Open();
     },
     "Нераспознаваемый формат базы данных '<dir>Pelorin.mdb': файл пуст."},
    {"a database file that is no database",
     [](const std::string& D) {
       // A thousand bytes, so the file is not empty and the complaint has to be about its content.
       WriteFile(D + "Pelorin.mdb", std::string(1000, 'x'));
       NewConnection(D + "Pelorin.mdb", Password)->Open();
     },
     "Нераспознаваемый формат базы данных '<dir>Pelorin.mdb': файл не является базой данных "
     "или поврежден."},
    {"a folder in the database's place",
     [](const std::string& D) {
       mkdir((D + "Pelorin.mdb").c_str(), 0755);
       NewConnection(D + "Pelorin.mdb", Password)->Open();
     },
     "Не удается открыть файл '<dir>Pelorin.mdb': это папка."},
    {"another provider",
     [](const std::string& D) {
       // The database is never made here. The expected message names the provider, so the provider
       // has to be checked before the file is looked for.
       auto connection = NewConnection(D + "Pelorin.mdb", Password);
       connection->SetProvider("SQLOLEDB");
       connection->Open();
     },
     "Не удается найти поставщик. Возможно, он установлен неправильно. (поставщик 'SQLOLEDB'; "
     "доступен: Microsoft.Jet.OLEDB.4.0)"},
    {"closing a connection that is closed",
     [](const std::string& D) { NewConnection(D + "Pelorin.mdb", Password)->Close(); },
     "Операция не допускается, если объект закрыт."},
    {"opening a connection that is open", [](const std::string& D) { OpenElements(D)->Open(); },
     "Операция не допускается, если объект открыт."},
    {"a recordset on a closed connection",
     [](const std::string& D) {
       auto connection = NewConnection(D + "Pelorin.mdb", Password);
       CreateOleObject<Recordset>("ADODB.Recordset")->Open("SELECT 1", connection.get());
     },
     "Подключение не может быть использовано для выполнения этой операции. Оно либо закрыто, "
     "либо недопустимо в этом контексте."},
    {"a field past the last row",
     [](const std::string& D) {
       // Declared before the recordset, so when the exception unwinds the recordset goes first and
       // its connection is still there.
       auto connection = OpenElements(D);
       auto rows = CreateOleObject<Recordset>("ADODB.Recordset");
       // No row matches, so the recordset opens at its end. Reading ElementID then fails for want
       // of a current row, although the column exists.
       rows->Open("SELECT * FROM Elements WHERE ElementID=999", connection.get());
       rows->Fields("ElementID");
     },
     "Либо BOF, либо EOF имеют значение True, либо текущая запись была удалена. Для "
     "запрошенной операции требуется текущая запись."},
    {"a field that is not there",
     [](const std::string& D) {
       auto connection = OpenElements(D);
       auto rows = CreateOleObject<Recordset>("ADODB.Recordset");
       // Here there is a current row, so the unknown column name is the only thing left to fail.
       rows->Open("SELECT * FROM Elements", connection.get());
       rows->Fields("ElementWeight");
     },
     "Не удается найти элемент в коллекции, соответствующий запрошенному имени или порядковому "
     "номеру."},
    {"a statement on a missing table",
     [](const std::string& D) { OpenElements(D)->Execute("SELECT * FROM Nothing"); },
     "Ошибка в инструкции SQL (нет такой таблицы: Nothing)."},
    {"two statements in one",
     [](const std::string& D) { OpenElements(D)->Execute("SELECT 1; SELECT 2"); },
     "Обнаружены символы после окончания инструкции SQL."},
    {"an unknown object", [](const std::string&) { CreateOleObject("ADODB.Stream"); },
     "Недопустимая строка с указанием класса"},
    {"a Null read as a number", [](const std::string&) { Variant().AsInteger(); },
     "Невозможно преобразовать вариант типа (Null) в тип (Integer)"},
    {"a text read as a number",
     [](const std::string&) { Variant::Text("двадцать шесть").AsInteger(); },
     "'двадцать шесть' не является допустимым целым числом"},
    {"a missing article file", [](const std::string& D) { ReadTextFile(D + "Articles/26.html"); },
     "Не удается открыть файл \"<dir>Articles/26.html\": нет такого файла или папки"},
    {"a folder in an article file's place",
     [](const std::string& D) {
       // ReadTextFile reports a folder as a failure to read, while TBitmap below reports it as a
       // failure to open; the two texts are not interchangeable.
       mkdir((D + "26.html").c_str(), 0755);
       ReadTextFile(D + "26.html");
     },
     "Не удается прочитать файл \"<dir>26.html\": это папка, а не файл"},
    {"a picture that is no bitmap",
     [](const std::string& D) {
       // WriteFile makes the "data" folder too. The file opens and has content, so the message
       // must be about the format and not about the path.
       WriteFile(D + "data/ptm_fon.bmp", "GIF89a");
       TBitmap().LoadFromFile(D + "data/ptm_fon.bmp");
     },
     "Недопустимый точечный рисунок: \"<dir>data/ptm_fon.bmp\""},
    {"a missing picture",
     [](const std::string& D) { TBitmap().LoadFromFile(D + "data/close.bmp"); },
     "Не удается открыть файл \"<dir>data/close.bmp\": нет такого файла или папки"},
    {"a folder in a picture's place",
     [](const std::string& D) {
       mkdir((D + "red.bmp").c_str(), 0755);
       TBitmap().LoadFromFile(D + "red.bmp");
     },
     "Не удается открыть файл \"<dir>red.bmp\": это папка, а не файл"},
};

// The folder's name holds Cyrillic letters and spaces, so each message that names a file is also
// checked for carrying such a path unharmed.
TEST(RussianMessages, EveryErrorTheWindowsShowSpeaksRussianAndNamesItsFile) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.What);
    // Made outside the try block, so the folder and its path still exist when the handler compares
    // the message.
    TempDir dir("pelorin папка с пробелами");
    try {
      c.Raise(dir.Path());
      // Reached only when Raise returned without an error. The failure is not fatal, so the
      // remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), Expand(c.Expected, dir.Path()));
    }
  }
}

}  // namespace
