#pragma once
// The component model: ownership, names and the event types the program uses.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum : unsigned {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,
};
using TShiftState = unsigned;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;

enum : unsigned { csDesigning = 1u << 0, csDestroying = 1u << 1, csLoading = 1u << 2 };
using TComponentState = unsigned;

// A component belongs to its owner, which frees it when it is freed itself (DestroyComponents,
// last created first). It may be freed sooner with Free(), which lets it run its destruction
// handlers while it is whole and takes it out of its owner's list; Free() is also how a
// component with no owner goes. A control is freed as well when the window it lies on goes
// (see TWinControl), whoever owns it: its owner then no longer lists it.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // Called once the most derived constructor has finished (forms raise OnCreate here).
  virtual void AfterConstruction() {}
  // Called once the component has been set up as its form's layout says (a form calls it
  // on the components it owns when its construction is done, before OnCreate).
  virtual void Loaded() {}
  // Called while the object is still whole, just before it is deleted.
  virtual void BeforeDestruction();
  void Free();

  TComponent* Owner() const { return FOwner; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value);
  std::intptr_t Tag() const { return FTag; }
  void SetTag(std::intptr_t Value) { FTag = Value; }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const {
    return FComponents.at(static_cast<std::size_t>(Index));
  }
  // The owned component of that name, compared without regard to the case of Latin letters
  // (other letters must match exactly); nullptr if none or if the name is empty. Of several
  // of the same name, the one first created.
  TComponent* FindComponent(std::string_view AName) const;

  TComponentState ComponentState() const { return FComponentState; }
  bool Designing() const { return (FComponentState & csDesigning) != 0; }
  bool Destroying() const { return (FComponentState & csDestroying) != 0; }
  // Only a form designer (or a test standing in for one) sets the designing flag.
  void SetDesigning(bool Value);

  // Frees every owned component, last created first.
  void DestroyComponents();

 private:
  // Names compared the way FindComponent compares them.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view Name) const;
  };
  struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view A, std::string_view B) const;
  };
  // The owned components of each name, in the order they were created.
  using TNameIndex = std::unordered_map<std::string, std::vector<TComponent*>, NameHash, NameEqual>;

  void InsertComponent(TComponent* C);
  void RemoveComponent(TComponent* C);
  void IndexName(TComponent* C);
  void UnindexName(TComponent* C);

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  TNameIndex FNameIndex;
  std::uint64_t FNextCreation = 0;
  std::uint64_t FCreation = 0;  // the owner's count when it adopted this component
  std::string FName;
  std::intptr_t FTag = 0;
  TComponentState FComponentState = 0;
};

// Creates a component and finishes its construction, as the platform does for every
// component it creates: the form of T's constructor runs first, then AfterConstruction.
template <class T>
T* CreateComponent(TComponent* AOwner) {
  T* c = new T(AOwner);
  c->AfterConstruction();
  return c;
}
