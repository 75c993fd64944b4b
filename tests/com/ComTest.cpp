// The COM pieces: GUIDs written and read, results checked, variants, interface references
// and their counts, class factories and per-thread OLE.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/com/ComObj.h"

namespace {

// MakeGUID is evaluated at compile time here, while StringToGUID parses at run time. Both must
// agree with GUIDToString, which writes upper-case digits inside braces.
TEST(Guid, ReadAndWrittenInBraces) {
  constexpr TGUID g = MakeGUID("{3F2BBC05-40DF-11D2-9455-00104BC936FF}");
  EXPECT_EQ(g.D1, 0x3F2BBC05u);
  EXPECT_EQ(g.D2, 0x40DF);
  EXPECT_EQ(g.D3, 0x11D2);
  // D4 holds the last two groups as plain bytes in written order: 9455 gives D4[0] = 0x94 and
  // D4[1] = 0x55, and the final FF lands in D4[7].
  EXPECT_EQ(g.D4[0], 0x94);
  EXPECT_EQ(g.D4[7], 0xFF);
  EXPECT_EQ(GUIDToString(g), "{3F2BBC05-40DF-11D2-9455-00104BC936FF}");
  // Lower-case digits are accepted on reading, so a round trip may change the case of the text but
  // not the value.
  EXPECT_EQ(StringToGUID("{3f2bbc05-40df-11d2-9455-00104bc936ff}"), g);
  EXPECT_EQ(StringToGUID(GUIDToString(IUnknown::IID)), IUnknown::IID);
}

TEST(Guid, MalformedTextIsRefused) {
  // Each text breaks one rule: empty, no braces, a digit short, a digit too many, an x for the
  // first hyphen, a G among the hex digits, round brackets for braces.
  for (const char* bad :
       {"", "3F2BBC05-40DF-11D2-9455-00104BC936FF", "{3F2BBC05-40DF-11D2-9455-00104BC936F}",
        "{3F2BBC05-40DF-11D2-9455-00104BC936FFF}", "{3F2BBC05x40DF-11D2-9455-00104BC936FF}",
        "{3F2BBC05-40DF-11D2-9455-00104BC936FG}", "(3F2BBC05-40DF-11D2-9455-00104BC936FF)"}) {
    SCOPED_TRACE(bad);
    try {
      StringToGUID(bad);
      // ADD_FAILURE records and does not throw, so the catch below cannot swallow it and the
      // remaining texts still run.
      ADD_FAILURE() << "accepted";
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.ErrorCode(), CO_E_CLASSSTRING);
    }
  }
}

TEST(Results, CheckRaisesForFailuresOnly) {
  EXPECT_EQ(OleCheck(S_OK), S_OK);
  // S_FALSE is a success code, its top bit being clear, so it must come back unchanged for callers
  // that tell it from S_OK.
  EXPECT_EQ(OleCheck(S_FALSE), S_FALSE);
  // 0x80001234 has only its failure bit in common with the usual codes. It shows that a code
  // without a well-known text still gets a message that is not empty.
  for (HRESULT failure :
       {E_FAIL, E_NOINTERFACE, E_ACCESSDENIED, static_cast<HRESULT>(0x80001234u)}) {
    try {
      OleCheck(failure);
      ADD_FAILURE() << "no error for " << failure;
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.ErrorCode(), failure);
      EXPECT_FALSE(e.Message().empty());
    }
  }
}

TEST(Variants, ConvertAsAutomationDoes) {
  EXPECT_TRUE(OleVariant().IsEmpty());
  EXPECT_EQ(OleVariant().AsString(), "");
  // Automation's true has all bits set, so it reads as the integer -1 and not 1.
  EXPECT_EQ(OleVariant(true).AsInteger(), -1);
  EXPECT_TRUE(OleVariant(true).AsBool());
  EXPECT_FALSE(OleVariant(false).AsBool());
  EXPECT_EQ(OleVariant(14).AsString(), "14");
  EXPECT_EQ(OleVariant("42").AsInteger(), 42);
  // Text that is no number converts to 0 and raises nothing.
  EXPECT_EQ(OleVariant("нет").AsInteger(), 0);
  EXPECT_EQ(OleVariant("Кислород").AsString(), "Кислород");
  EXPECT_EQ(OleVariant(std::string("a%20b")).VarType(), OleVariant::Kind::String);
}

// A counted object that notes when it is freed.
class Counted : public TInterfacedObject, public IDispatch {
 public:
  // Freed is borrowed and written in the destructor, so the flag must outlive the object.
  explicit Counted(bool* Freed) : FFreed(Freed) {}
  ~Counted() override { *FFreed = true; }
  PELORIN_IUNKNOWN_IMPL
  HRESULT GetTypeInfoCount(int& Count) override {
    Count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(int, LCID, void**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(const TGUID&, const std::vector<std::string>&, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT Invoke(DISPID, const TGUID&, LCID, std::uint16_t, TDispParams&, void*, void*,
                 void*) override {
    return S_OK;
  }

 protected:
  bool GetInterface(const TIID& IID, void** Obj) override {
    // A refusal leaves Obj untouched here. The null that a caller sees after a failed
    // QueryInterface is not written by this method.
    if (IID != IUnknown::IID && IID != IDispatch::IID) return false;
    *Obj = static_cast<IDispatch*>(this);
    // The reference handed out belongs to the caller, who releases it. Without this count the
    // object would be freed too early.
    AddRef();
    return true;
  }

 private:
  bool* FFreed;
};

TEST(References, TheLastReferenceFreesTheObject) {
  bool freed = false;
  {
    TComPtr<IDispatch> a(new Counted(&freed));
    EXPECT_EQ(static_cast<Counted*>(a.Get())->RefCount(), 1);
    {
      TComPtr<IDispatch> b = a;
      OleVariant v(a.Get());
      // One reference each for a, b and the variant v makes 3.
      EXPECT_EQ(static_cast<Counted*>(a.Get())->RefCount(), 3);
      // This adds a further reference for u, while the refused query below must add none. Any leak
      // in either would show as a count above 1 after the block.
      TComPtr<IUnknown> u = Supports<IUnknown>(a.Get());
      EXPECT_TRUE(u);
      EXPECT_FALSE(Supports<IConnectionPoint>(a.Get()));
    }
    EXPECT_EQ(static_cast<Counted*>(a.Get())->RefCount(), 1);
    EXPECT_FALSE(freed);
  }
  EXPECT_TRUE(freed);
  // Starts as a non-null value so that the null check below proves the failed query cleared it.
  void* p = reinterpret_cast<void*>(1);
  // Declared before c, so it is still alive when c's object writes to it on being freed.
  bool gone = false;
  TComPtr<IDispatch> c(new Counted(&gone));
  EXPECT_EQ(c->QueryInterface(IConnectionPointContainer::IID, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(c->QueryInterface(IUnknown::IID, nullptr), E_POINTER);
}

class TPlain : public TComObject, public IUnknown {
 public:
  // The base constructor looks up the factory by this type and raises when none is registered.
  TPlain() : TComObject(typeid(TPlain)) {}
  PELORIN_IUNKNOWN_IMPL

 protected:
  bool GetInterface(const TIID& IID, void** Obj) override {
    if (IID != IUnknown::IID) return false;
    *Obj = static_cast<IUnknown*>(this);
    // No AddRef, unlike Counted: this object counts no references and lives as long as its scope.
    return true;
  }
};

TEST(Factories, APlainComObjectNeedsItsFactoryAndCountsNoReferences) {
  // The test needs a clean start: a factory left registered for TPlain would let the construction
  // below succeed.
  EXPECT_EQ(ComServer().FactoryOfClass(typeid(TPlain)), nullptr);
  try {
    TPlain lost;
    ADD_FAILURE() << "made without a factory";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), REGDB_E_CLASSNOTREG);
  }
  constexpr TCLSID id = MakeGUID("{11111111-2222-3333-4444-555555555555}");
  {
    // Registration lasts as long as this object. The end of the block takes it out of the server
    // again, which the last check confirms.
    TComObjectFactory factory(ComServer(), typeid(TPlain), id, "Plain", "A plain object",
                              ciMultiInstance, tmSingle);
    EXPECT_EQ(ComServer().FactoryOfID(id), &factory);
    EXPECT_EQ(factory.ProgID(), "Pelorin.Plain");
    // Declared after the factory, so it is destroyed first and its Factory() reference never
    // dangles.
    TPlain plain;
    EXPECT_EQ(&plain.Factory(), &factory);
    EXPECT_FALSE(plain.RefCounted());
    EXPECT_EQ(plain.AddRef(), -1);
    EXPECT_EQ(plain.Release(), -1);
    // Asked by interface id: what answers for IUnknown alone is no IDispatch.
    IUnknown* asUnknown = static_cast<IUnknown*>(&plain);
    EXPECT_TRUE(Supports<IUnknown>(asUnknown));
    EXPECT_FALSE(Supports<IDispatch>(asUnknown));
  }
  EXPECT_EQ(ComServer().FactoryOfID(id), nullptr);
}

TEST(Ole, InitialisationIsPerThreadAndCounted) {
  EXPECT_FALSE(OleInitialized());
  EXPECT_EQ(OleInitialize(), S_OK);
  EXPECT_EQ(OleInitialize(), S_FALSE);
  // Preset to true, so a false afterwards can only have been written by the thread. The join comes
  // before the read.
  bool other = true;
  std::thread([&] { other = OleInitialized(); }).join();
  EXPECT_FALSE(other);
  OleUninitialize();
  // Two initialisations need two releases; after the first the thread still counts as initialised.
  EXPECT_TRUE(OleInitialized());
  OleUninitialize();
  EXPECT_FALSE(OleInitialized());
  OleUninitialize();  // one too many does no harm
  EXPECT_FALSE(OleInitialized());
}

}  // namespace
