/*
 * Provides a small in-process model of COM: error texts, GUID text, variants that hold references,
 * object lifetimes and class lookup. Factories add themselves to the one server ComServer()
 * returns, and a TComObject looks its factory up there while it is constructed, so the factory
 * must exist first. The factory list is shared by the process, while the OLE count belongs to each
 * thread.
 */
#include "platform/com/ComObj.h"

#include <algorithm>
#include <cstdio>

// ---- errors -------------------------------------------------------------------------------

std::string OleErrorMessage(HRESULT Code) {
  switch (Code) {
    case E_NOTIMPL:
      return "Не реализовано";
    case E_NOINTERFACE:
      return "Интерфейс не поддерживается";
    case E_POINTER:
      return "Недопустимый указатель";
    case E_FAIL:
      return "Неопознанная ошибка";
    case E_UNEXPECTED:
      return "Непредвиденная ошибка";
    case E_ACCESSDENIED:
      return "Отказано в доступе";
    case E_INVALIDARG:
      return "Параметр задан неверно";
    case CO_E_NOTINITIALIZED:
      return "Не был вызван CoInitialize";
    case CO_E_CLASSSTRING:
      return "Недопустимая строка класса";
    case REGDB_E_CLASSNOTREG:
      return "Класс не зарегистрирован";
    case CONNECT_E_NOCONNECTION:
      return "Соединение не установлено";
    case DISP_E_MEMBERNOTFOUND:
      return "Член группы не найден";
    default: {
      char text[64];
      // The cast prints a negative code as its eight hex digits: DISP_E_BADPARAMCOUNT, which has
      // no case above, gives "Ошибка OLE 8002000E".
      std::snprintf(text, sizeof text, "Ошибка OLE %08X", static_cast<unsigned>(Code));
      return text;
    }
  }
}

HRESULT OleCheck(HRESULT Result) {
  if (Failed(Result)) throw EOleSysError(OleErrorMessage(Result), Result);
  return Result;
}

// ---- GUIDs --------------------------------------------------------------------------------

TGUID StringToGUID(const std::string& S) {
  TGUID g;
  if (!comdetail::ParseGUID(S.data(), S.size(), g))
    throw EOleSysError(OleErrorMessage(CO_E_CLASSSTRING), CO_E_CLASSSTRING);
  return g;
}

std::string GUIDToString(const TGUID& G) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", G.D1, G.D2,
                G.D3, G.D4[0], G.D4[1], G.D4[2], G.D4[3], G.D4[4], G.D4[5], G.D4[6], G.D4[7]);
  return text;
}

// ---- variants -----------------------------------------------------------------------------

OleVariant::OleVariant(IDispatch* Value) : FKind(Kind::Dispatch), FUnknown(Value) {
  if (FUnknown) FUnknown->AddRef();
}

OleVariant::OleVariant(IUnknown* Value) : FKind(Kind::Unknown), FUnknown(Value) {
  if (FUnknown) FUnknown->AddRef();
}

OleVariant::OleVariant(const OleVariant& Other)
    : FKind(Other.FKind), FInt(Other.FInt), FText(Other.FText), FUnknown(Other.FUnknown) {
  if (FUnknown) FUnknown->AddRef();
}

OleVariant& OleVariant::operator=(const OleVariant& Other) {
  if (this == &Other) return *this;
  // Counting the new object before releasing the old one keeps an object held on both sides from
  // dipping below its starting count: 2, 3, 2.
  if (Other.FUnknown) Other.FUnknown->AddRef();
  if (FUnknown) FUnknown->Release();
  FKind = Other.FKind;
  FInt = Other.FInt;
  FText = Other.FText;
  FUnknown = Other.FUnknown;
  return *this;
}

OleVariant::~OleVariant() {
  if (FUnknown) FUnknown->Release();
}

std::int64_t OleVariant::AsInteger() const {
  switch (FKind) {
    case Kind::Bool:
    case Kind::Integer:
      // A true Boolean is stored as -1, so it reads as -1 here, not 1.
      return FInt;
    case Kind::String:
      try {
        // stoll stops at the first character that does not fit: "12px" gives 12. Text with no
        // leading number, or one beyond 64 bits, throws and gives 0.
        return std::stoll(FText);
      } catch (const std::exception&) {
        return 0;
      }
    default:
      return 0;
  }
}

bool OleVariant::AsBool() const {
  if (FKind == Kind::String) return FText == "true" || FText == "True" || AsInteger() != 0;
  return AsInteger() != 0;
}

std::string OleVariant::AsString() const {
  switch (FKind) {
    case Kind::Bool:
      return FInt ? "True" : "False";
    case Kind::Integer:
      return std::to_string(FInt);
    case Kind::String:
      return FText;
    default:
      return {};
  }
}

IDispatch* OleVariant::AsDispatch() const {
  // The downcast holds because this kind comes only from the IDispatch constructor or a copy of
  // such a variant. An object passed in as IUnknown gives nullptr.
  return FKind == Kind::Dispatch ? static_cast<IDispatch*>(FUnknown) : nullptr;
}

// ---- interfaced objects -------------------------------------------------------------------

HRESULT TInterfacedObject::DoQueryInterface(const TIID& IID, void** Obj) {
  if (!Obj) return E_POINTER;
  *Obj = nullptr;
  // GetInterface hands over a reference already counted, so none is added here.
  return GetInterface(IID, Obj) ? S_OK : E_NOINTERFACE;
}

std::int32_t TInterfacedObject::DoRelease() {
  // The count starts at 0, so the first AddRef makes it 1 and the matching Release deletes. The
  // result is kept in a local because members cannot be read after the delete.
  const int left = --FRefCount;
  if (left == 0) delete this;
  return left;
}

// ---- factories and the server ---------------------------------------------------------------

TComServerObject& ComServer() {
  // Built on the first call, so a static factory that passes ComServer() to its constructor finds
  // it ready, and it outlives that factory, whose destructor still edits the list.
  static TComServerObject server;
  return server;
}

TComObjectFactory::TComObjectFactory(TComServerObject& ComServer, const std::type_info& ComClass,
                                     const TCLSID& ClassID, std::string ClassName,
                                     std::string Description, TClassInstancing Instancing,
                                     TThreadingModel ThreadingModel)
    : FServer(ComServer),
      FComClass(ComClass),
      FClassID(ClassID),
      FClassName(std::move(ClassName)),
      FDescription(std::move(Description)),
      FInstancing(Instancing),
      FThreadingModel(ThreadingModel) {
  // The server keeps a bare pointer and does not own the factory; the destructor takes it out
  // again.
  FServer.FFactories.push_back(this);
}

TComObjectFactory::~TComObjectFactory() {
  std::erase(FServer.FFactories, this);
}

std::string TComObjectFactory::ProgID() const {
  return "Pelorin." + FClassName;
}

TComObjectFactory* TComServerObject::FactoryOfClass(const std::type_info& ComClass) const {
  // If several factories name the same class, the one registered first is returned.
  for (TComObjectFactory* f : FFactories)
    if (f->ComClass() == ComClass) return f;
  return nullptr;
}

TComObjectFactory* TComServerObject::FactoryOfID(const TCLSID& ClassID) const {
  for (TComObjectFactory* f : FFactories)
    if (f->ClassID() == ClassID) return f;
  return nullptr;
}

// ---- COM objects --------------------------------------------------------------------------

TComObject::TComObject(const std::type_info& ComClass)
    : FFactory(ComServer().FactoryOfClass(ComClass)) {
  if (!FFactory) throw EOleSysError(OleErrorMessage(REGDB_E_CLASSNOTREG), REGDB_E_CLASSNOTREG);
}

// Its creator frees it: a count would only be a second owner.
std::int32_t TComObject::DoAddRef() {
  // With no count kept, a TComPtr or OleVariant holding this object does not keep it alive.
  return -1;
}

std::int32_t TComObject::DoRelease() {
  return -1;
}

// ---- OLE per thread -----------------------------------------------------------------------

namespace {
thread_local int OleInitCount = 0;
}

HRESULT OleInitialize() {
  // The count before the increment decides: the first call gives S_OK, nested ones S_FALSE, which
  // OleCheck also passes as success.
  return OleInitCount++ == 0 ? S_OK : S_FALSE;
}

void OleUninitialize() {
  // A surplus call at zero is ignored, so the count never goes negative and the next OleInitialize
  // still starts from 0.
  if (OleInitCount > 0) --OleInitCount;
}

bool OleInitialized() {
  return OleInitCount > 0;
}
