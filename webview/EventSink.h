#pragma once
// A general event sink: connects to any object's connection point for an event interface
// and hands every event call to OnInvoke.

#include <functional>
#include <memory>

#include "platform/com/ComObj.h"
#include "platform/vcl/Classes.h"

using TInvokeEvent = std::function<void(TObject* Sender, int DispID, const TGUID& IID, int LocaleID,
                                        std::uint16_t Flags, TDispParams& Params, void* VarResult,
                                        void* ExcepInfo, void* ArgErr)>;

class TEventSink;

// The IDispatch the source calls; it counts no references, its owner frees it.
class TAbstractEventSink : public TInterfacedObject, public IDispatch {
 public:
  explicit TAbstractEventSink(TEventSink* AOwner) : FOwner(AOwner) {}
  ~TAbstractEventSink() override;

  HRESULT QueryInterface(const TIID& IID, void** Obj) override;
  std::int32_t AddRef() override { return -1; }
  std::int32_t Release() override { return -1; }
  HRESULT GetTypeInfoCount(int& Count) override;
  HRESULT GetTypeInfo(int Index, LCID LocaleID, void** TypeInfo) override;
  HRESULT GetIDsOfNames(const TGUID& IID, const std::vector<std::string>& Names, LCID LocaleID,
                        DISPID* DispIDs) override;
  HRESULT Invoke(DISPID DispID, const TGUID& IID, LCID LocaleID, std::uint16_t Flags,
                 TDispParams& Params, void* VarResult, void* ExcepInfo, void* ArgErr) override;

  void Connect(IUnknown* Source, const TGUID& IID);
  void Disconnect();

  IUnknown* Source() const { return FSource.Get(); }
  int Connection() const { return FConnection; }

 protected:
  bool GetInterface(const TIID& IID, void** Obj) override;

 private:
  TComPtr<IUnknown> FSource;
  TGUID FDispIntfIID;
  int FConnection = 0;
  TEventSink* FOwner;
};

class TEventSink : public TComponent {
 public:
  explicit TEventSink(TComponent* AOwner);
  ~TEventSink() override;

  // Advises Source's connection point for IID; on any failure the sink stays unconnected,
  // silently. Does not end an earlier connection: call Disconnect first.
  void Connect(IUnknown* Source, const TGUID& IID);
  void Disconnect();
  // The advise cookie, 0 while unconnected.
  int Connection() const { return FSink->Connection(); }

  TInvokeEvent OnInvoke;

 protected:
  friend class TAbstractEventSink;
  virtual void DoInvoke(int DispID, const TGUID& IID, int LocaleID, std::uint16_t Flags,
                        TDispParams& Params, void* VarResult, void* ExcepInfo, void* ArgErr);

 private:
  std::unique_ptr<TAbstractEventSink> FSink;
};
