#pragma once
// The data-access objects the article store talks to: a connection and a forward-reading
// recordset, created by their class identifiers as automation objects are. Behind them is
// one SQLCipher file, encrypted with the database password.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/OleException.h"
#include "platform/ado/Variant.h"

struct sqlite3;

namespace ADODB {

// Base of every object CreateOleObject makes.
class OleObject {
 public:
  virtual ~OleObject() = default;
};

class Property {
 public:
  explicit Property(std::string Name) : FName(std::move(Name)) {}
  const std::string& Name() const { return FName; }
  const std::string& Value() const { return FValue; }
  void SetValue(std::string Value) { FValue = std::move(Value); }

 private:
  std::string FName;
  std::string FValue;
};

class Connection : public OleObject {
 public:
  Connection();
  ~Connection() override;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const std::string& Provider() const { return FProvider; }
  void SetProvider(std::string Provider) { FProvider = std::move(Provider); }
  // "Data Source" (the file) and "Jet OLEDB:Database Password"; any other name raises.
  Property& Properties(const std::string& Name);

  // Opens the existing file named by "Data Source" and checks the password at once. Never
  // creates a file and writes nothing when it fails.
  void Open();
  bool IsOpen() const { return FDb != nullptr; }
  // Runs exactly one statement; rows it may return are not read. Params bind to its "?"
  // markers in order.
  void Execute(const std::string& CommandText, const std::vector<Variant>& Params = {});
  // Re-encrypts the open database with a new password (maintenance only).
  void ChangePassword(const std::string& NewPassword);
  void Close();

 private:
  friend class Recordset;
  std::string FProvider;
  std::vector<Property> FProperties;
  sqlite3* FDb = nullptr;
};

class Field {
 public:
  Field(std::string Name, Variant Value) : FName(std::move(Name)), FValue(std::move(Value)) {}
  const std::string& Name() const { return FName; }
  const Variant& Value() const& { return FValue; }
  // From a temporary field (Fields(...).Value()) the value moves out, so a reference bound to
  // it stays valid.
  Variant Value() && { return std::move(FValue); }

 private:
  std::string FName;
  Variant FValue;
};

// Holds the rows of its query from Open to Close, so the connection may change the table
// while a recordset walks over it.
class Recordset : public OleObject {
 public:
  // Runs Source on an open connection and stands on the first row. Raises when the
  // recordset is already open.
  void Open(const std::string& Source, Connection* ActiveConnection);
  bool IsOpen() const { return FOpen; }
  // End of file: no current row. (Not "EOF", which <cstdio> takes as a macro.)
  bool Eof() const;
  // The named column (any case) of the current row.
  Field Fields(const std::string& Name) const;
  void MoveNext();
  // Forgets the rows; the recordset can be opened again.
  void Close();

 private:
  void CheckOpen() const;
  bool FOpen = false;
  std::vector<std::string> FColumns;
  std::vector<std::vector<Variant>> FRows;
  std::size_t FCurrent = 0;
};

// Makes the object registered under ProgID, in any case: "ADODB.Connection" or
// "ADODB.Recordset". Any other identifier raises EOleException "Invalid class string".
std::unique_ptr<OleObject> CreateOleObject(const std::string& ProgID);

// The same, typed: raises when the identifier names an object of another kind.
template <class T>
std::unique_ptr<T> CreateOleObject(const std::string& ProgID) {
  std::unique_ptr<OleObject> object = CreateOleObject(ProgID);
  T* typed = dynamic_cast<T*>(object.get());
  if (!typed) throw EOleException("Интерфейс не поддерживается", hrNoInterface);
  object.release();
  return std::unique_ptr<T>(typed);
}

// Holds an object as a late-bound reference does: calling through it while it holds nothing
// raises instead of crashing.
template <class T>
class OleRef {
 public:
  OleRef() = default;
  OleRef(std::unique_ptr<T> Object) : FObject(std::move(Object)) {}
  T* operator->() const { return &operator*(); }
  T& operator*() const {
    if (!FObject)
      throw EOleException("Недопустимая операция с вариантом: объект не назначен.", hrFail);
    return *FObject;
  }
  T* get() const { return FObject.get(); }
  explicit operator bool() const { return FObject != nullptr; }
  void reset() { FObject.reset(); }

 private:
  std::unique_ptr<T> FObject;
};

// Starts deriving the key of FileName from Password in the background and keeps it for the
// opens of that file whose "Jet OLEDB:Database Password" is PreparedKeyPassword, so that the
// caller may wipe the password at once: the key is all a later open needs. The derivation's
// own copy of the password is wiped once the key is derived. It reads the file's salt and
// computes; it touches neither the environment nor the engine, so it may run while the
// platform's start-up changes the environment. A key the file refuses is forgotten; another
// PrepareKey replaces the key kept.
void PrepareKey(const std::string& FileName, const std::string& Password);

// The "Jet OLEDB:Database Password" that stands for the key PrepareKey keeps. Without such a
// key for the file (and its present salt), the open fails as for a wrong password.
inline constexpr const char* PreparedKeyPassword = "\x01prepared key";

// Starts opening FileName with Password in the background, so that the next Connection::Open
// finds the key already derived when it names the same file and password. Errors are left to
// that Open to report; an Open of another file closes the pooled session unused.
void PoolSession(const std::string& FileName, const std::string& Password);

// Makes a new, empty database file encrypted with Password; refuses a file that exists.
void CreateDatabase(const std::string& FileName, const std::string& Password);

// The one provider served.
inline constexpr const char* JetProvider = "Microsoft.Jet.OLEDB.4.0";

}  // namespace ADODB
