#pragma once
// The few pieces of COM the web view speaks: GUIDs, HRESULTs, IUnknown and IDispatch with
// their variants, connection points, interfaced and COM objects, class factories and the
// per-thread OLE initialisation. Everything lives on the user-interface thread.

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/vcl/SysUtils.h"

using HRESULT = std::int32_t;
using DISPID = std::int32_t;
using LCID = std::int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT CONNECT_E_NOCONNECTION = static_cast<HRESULT>(0x80040200u);
constexpr HRESULT CONNECT_E_ADVISELIMIT = static_cast<HRESULT>(0x80040201u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);

constexpr bool Succeeded(HRESULT R) {
  return R >= 0;
}
constexpr bool Failed(HRESULT R) {
  return R < 0;
}

// The error of a failed COM call: the system's message for the code, and the code.
class EOleSysError : public Exception {
 public:
  EOleSysError(std::string Message, HRESULT ErrorCode)
      : Exception(std::move(Message)), FErrorCode(ErrorCode) {}
  HRESULT ErrorCode() const { return FErrorCode; }

 private:
  HRESULT FErrorCode;
};

// The system's message for an HRESULT.
std::string OleErrorMessage(HRESULT Code);
// Raises EOleSysError for a failed result; passes a successful one through.
HRESULT OleCheck(HRESULT Result);

struct TGUID {
  std::uint32_t D1 = 0;
  std::uint16_t D2 = 0, D3 = 0;
  std::uint8_t D4[8] = {};
  bool operator==(const TGUID&) const = default;
};
using TIID = TGUID;
using TCLSID = TGUID;

namespace comdetail {
constexpr int HexDigit(char C) {
  return C >= '0' && C <= '9'   ? C - '0'
         : C >= 'a' && C <= 'f' ? C - 'a' + 10
         : C >= 'A' && C <= 'F' ? C - 'A' + 10
                                : -1;
}
// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; false for anything else.
constexpr bool ParseGUID(const char* S, std::size_t N, TGUID& G) {
  if (N != 38 || S[0] != '{' || S[37] != '}') return false;
  for (std::size_t i : {9u, 14u, 19u, 24u})
    if (S[i] != '-') return false;
  auto field = [&](std::size_t At, std::size_t Digits, std::uint64_t& Out) {
    Out = 0;
    for (std::size_t i = 0; i < Digits; ++i) {
      const int d = HexDigit(S[At + i]);
      if (d < 0) return false;
      Out = Out * 16 + static_cast<std::uint64_t>(d);
    }
    return true;
  };
  std::uint64_t v = 0;
  if (!field(1, 8, v)) return false;
  G.D1 = static_cast<std::uint32_t>(v);
  if (!field(10, 4, v)) return false;
  G.D2 = static_cast<std::uint16_t>(v);
  if (!field(15, 4, v)) return false;
  G.D3 = static_cast<std::uint16_t>(v);
  constexpr std::size_t bytes[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (std::size_t i = 0; i < 8; ++i) {
    if (!field(bytes[i], 2, v)) return false;
    G.D4[i] = static_cast<std::uint8_t>(v);
  }
  return true;
}
}  // namespace comdetail

// A GUID written in the code: a malformed literal does not compile.
consteval TGUID MakeGUID(const char (&S)[39]) {
  TGUID g;
  if (!comdetail::ParseGUID(S, 38, g)) throw "malformed GUID";
  return g;
}
// Raises EOleSysError (CO_E_CLASSSTRING) for text that is not a GUID in braces.
TGUID StringToGUID(const std::string& S);
// Upper-case hexadecimal in braces, as the registry writes it.
std::string GUIDToString(const TGUID& G);

struct IUnknown {
  static constexpr TIID IID = MakeGUID("{00000000-0000-0000-C000-000000000046}");
  virtual HRESULT QueryInterface(const TIID& IID, void** Obj) = 0;
  virtual std::int32_t AddRef() = 0;
  virtual std::int32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

struct IDispatch;

// The automation variant: empty, a Boolean, an integer, text (UTF-8) or an object.
class OleVariant {
 public:
  enum class Kind { Empty, Bool, Integer, String, Dispatch, Unknown };

  OleVariant() = default;
  OleVariant(bool Value) : FKind(Kind::Bool), FInt(Value ? -1 : 0) {}
  OleVariant(int Value) : FKind(Kind::Integer), FInt(Value) {}
  OleVariant(std::int64_t Value) : FKind(Kind::Integer), FInt(Value) {}
  OleVariant(std::string Value) : FKind(Kind::String), FText(std::move(Value)) {}
  OleVariant(const char* Value) : OleVariant(std::string(Value)) {}
  OleVariant(IDispatch* Value);
  OleVariant(IUnknown* Value);
  OleVariant(const OleVariant& Other);
  OleVariant& operator=(const OleVariant& Other);
  ~OleVariant();

  Kind VarType() const { return FKind; }
  bool IsEmpty() const { return FKind == Kind::Empty; }
  // Conversions as automation makes them; an object or empty variant gives 0 or "".
  std::int64_t AsInteger() const;
  bool AsBool() const;
  std::string AsString() const;
  IUnknown* AsUnknown() const { return FUnknown; }
  IDispatch* AsDispatch() const;

 private:
  Kind FKind = Kind::Empty;
  std::int64_t FInt = 0;
  std::string FText;
  IUnknown* FUnknown = nullptr;
};

// The arguments of an automation call, last argument first as COM passes them.
struct TDispParams {
  std::vector<OleVariant> Args;
  std::vector<DISPID> NamedArgs;
};

constexpr std::uint16_t DISPATCH_METHOD = 1;
constexpr std::uint16_t DISPATCH_PROPERTYGET = 2;
constexpr std::uint16_t DISPATCH_PROPERTYPUT = 4;

struct IDispatch : IUnknown {
  static constexpr TIID IID = MakeGUID("{00020400-0000-0000-C000-000000000046}");
  virtual HRESULT GetTypeInfoCount(int& Count) = 0;
  virtual HRESULT GetTypeInfo(int Index, LCID LocaleID, void** TypeInfo) = 0;
  virtual HRESULT GetIDsOfNames(const TGUID& IID, const std::vector<std::string>& Names,
                                LCID LocaleID, DISPID* DispIDs) = 0;
  virtual HRESULT Invoke(DISPID DispID, const TGUID& IID, LCID LocaleID, std::uint16_t Flags,
                         TDispParams& Params, void* VarResult, void* ExcepInfo, void* ArgErr) = 0;

 protected:
  ~IDispatch() = default;
};

struct IConnectionPoint : IUnknown {
  static constexpr TIID IID = MakeGUID("{B196B286-BAB4-101A-B69C-00AA00341D07}");
  virtual HRESULT GetConnectionInterface(TIID& IID) = 0;
  virtual HRESULT Advise(IUnknown* Sink, int& Cookie) = 0;
  virtual HRESULT Unadvise(int Cookie) = 0;

 protected:
  ~IConnectionPoint() = default;
};

struct IConnectionPointContainer : IUnknown {
  static constexpr TIID IID = MakeGUID("{B196B284-BAB4-101A-B69C-00AA00341D07}");
  virtual HRESULT FindConnectionPoint(const TIID& IID, IConnectionPoint** Point) = 0;

 protected:
  ~IConnectionPointContainer() = default;
};

// An interface reference that holds one reference count, as an interface variable does.
template <class T>
class TComPtr {
 public:
  TComPtr() = default;
  TComPtr(T* P) : FPtr(P) {
    if (FPtr) FPtr->AddRef();
  }
  TComPtr(const TComPtr& O) : TComPtr(O.FPtr) {}
  TComPtr(TComPtr&& O) noexcept : FPtr(O.FPtr) { O.FPtr = nullptr; }
  TComPtr& operator=(TComPtr O) noexcept {
    std::swap(FPtr, O.FPtr);
    return *this;
  }
  ~TComPtr() { Clear(); }
  void Clear() {
    if (T* p = FPtr) {
      FPtr = nullptr;
      p->Release();
    }
  }
  // Takes a reference already counted for the caller (an out parameter of a COM call).
  static TComPtr Attach(T* P) {
    TComPtr r;
    r.FPtr = P;
    return r;
  }
  T** Put() {
    Clear();
    return &FPtr;
  }
  T* Get() const { return FPtr; }
  T* operator->() const { return FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }
  bool operator==(const TComPtr&) const = default;

 private:
  T* FPtr = nullptr;
};

// QueryInterface for I by its IID; an empty reference when the object lacks it.
template <class I>
TComPtr<I> Supports(IUnknown* Obj) {
  void* p = nullptr;
  if (!Obj || Failed(Obj->QueryInterface(I::IID, &p)) || !p) return {};
  return TComPtr<I>::Attach(static_cast<I*>(p));
}

// The base of reference-counted objects: freed when the last reference goes.
// Derived classes answer their interfaces in GetInterface.
class TInterfacedObject {
 public:
  virtual ~TInterfacedObject() = default;
  TInterfacedObject(const TInterfacedObject&) = delete;
  TInterfacedObject& operator=(const TInterfacedObject&) = delete;
  int RefCount() const { return FRefCount; }

 protected:
  TInterfacedObject() = default;
  // Sets Obj to the interface IID names, already counted; false when the object lacks it.
  virtual bool GetInterface(const TIID& IID, void** Obj) = 0;
  HRESULT DoQueryInterface(const TIID& IID, void** Obj);
  virtual std::int32_t DoAddRef() { return ++FRefCount; }
  virtual std::int32_t DoRelease();

 private:
  int FRefCount = 0;
};

// Implements IUnknown's three calls of a class over TInterfacedObject (or TComObject).
#define PELORIN_IUNKNOWN_IMPL                                    \
  HRESULT QueryInterface(const TIID& IID, void** Obj) override { \
    return DoQueryInterface(IID, Obj);                           \
  }                                                              \
  std::int32_t AddRef() override {                               \
    return DoAddRef();                                           \
  }                                                              \
  std::int32_t Release() override {                              \
    return DoRelease();                                          \
  }

enum TClassInstancing { ciInternal, ciSingleInstance, ciMultiInstance };
enum TThreadingModel { tmSingle, tmApartment, tmFree, tmBoth, tmNeutral };

class TComServerObject;

// What the application's COM server knows of one class: its id, names and how it is made.
class TComObjectFactory {
 public:
  TComObjectFactory(TComServerObject& ComServer, const std::type_info& ComClass,
                    const TCLSID& ClassID, std::string ClassName, std::string Description,
                    TClassInstancing Instancing, TThreadingModel ThreadingModel = tmSingle);
  ~TComObjectFactory();
  TComObjectFactory(const TComObjectFactory&) = delete;
  TComObjectFactory& operator=(const TComObjectFactory&) = delete;

  const std::type_info& ComClass() const { return FComClass; }
  const TCLSID& ClassID() const { return FClassID; }
  const std::string& ClassName() const { return FClassName; }
  // "Pelorin." + the class name.
  std::string ProgID() const;
  const std::string& Description() const { return FDescription; }
  TClassInstancing Instancing() const { return FInstancing; }
  TThreadingModel ThreadingModel() const { return FThreadingModel; }

 private:
  TComServerObject& FServer;
  const std::type_info& FComClass;
  TCLSID FClassID;
  std::string FClassName;
  std::string FDescription;
  TClassInstancing FInstancing;
  TThreadingModel FThreadingModel;
};

// The application's COM server: the factories registered with it, by class.
class TComServerObject {
 public:
  TComObjectFactory* FactoryOfClass(const std::type_info& ComClass) const;
  TComObjectFactory* FactoryOfID(const TCLSID& ClassID) const;
  int FactoryCount() const { return static_cast<int>(FFactories.size()); }

 private:
  friend class TComObjectFactory;
  std::vector<TComObjectFactory*> FFactories;
};

TComServerObject& ComServer();

// A COM object of a registered class. The plain constructor finds the factory registered
// for ComClass and raises EOleSysError (REGDB_E_CLASSNOTREG) without one; the object it
// makes counts no references, and its creator frees it.
class TComObject : public TInterfacedObject {
 public:
  explicit TComObject(const std::type_info& ComClass);
  TComObjectFactory& Factory() const { return *FFactory; }
  bool RefCounted() const { return false; }

 protected:
  std::int32_t DoAddRef() override;
  std::int32_t DoRelease() override;

 private:
  TComObjectFactory* FFactory;
};

// OLE per thread: the first OleInitialize of a thread starts it, each one is matched by an
// OleUninitialize. Objects that need an apartment check OleInitialized.
HRESULT OleInitialize();
void OleUninitialize();
bool OleInitialized();
