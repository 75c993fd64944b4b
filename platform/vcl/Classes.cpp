#include "platform/vcl/Classes.h"

#include <algorithm>
#include <cctype>

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  FComponentState |= csDestroying;
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::BeforeDestruction() {
  FComponentState |= csDestroying;
}

void TComponent::Free() {
  if (!Destroying()) BeforeDestruction();
  delete this;
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    // Removing first keeps the list consistent even if the destructor looks at it.
    RemoveComponent(last);
    last->Free();
  }
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
  auto same = [&](const std::string& n) {
    return n.size() == AName.size() &&
           std::equal(n.begin(), n.end(), AName.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) ==
                    std::tolower(static_cast<unsigned char>(b));
           });
  };
  if (AName.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (same(c->FName)) return c;
  return nullptr;
}

void TComponent::SetDesigning(bool Value) {
  if (Value)
    FComponentState |= csDesigning;
  else
    FComponentState &= ~csDesigning;
}

void TComponent::InsertComponent(TComponent* C) {
  C->FOwner = this;
  FComponents.push_back(C);
  // What a designer places is designed too, from its first constructor on.
  if (Designing()) C->SetDesigning(true);
}

void TComponent::RemoveComponent(TComponent* C) {
  auto it = std::find(FComponents.begin(), FComponents.end(), C);
  if (it != FComponents.end()) FComponents.erase(it);
  C->FOwner = nullptr;
}
