#include "platform/vcl/Classes.h"

#include <algorithm>

namespace {

// Only A..Z fold, as a byte-wise tolower folds under the UTF-8 or "C" character type the
// program runs with; a rule of our own cannot change with the locale between the time a name
// goes into the index and the time it is looked up.
char FoldCase(char C) {
  return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

}  // namespace

std::size_t TComponent::NameHash::operator()(std::string_view Name) const {
  std::size_t h = 14695981039346656037ull;  // FNV-1a
  for (char c : Name) {
    h ^= static_cast<unsigned char>(FoldCase(c));
    h *= 1099511628211ull;
  }
  return h;
}

bool TComponent::NameEqual::operator()(std::string_view A, std::string_view B) const {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char a, char b) {
           return FoldCase(a) == FoldCase(b);
         });
}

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

TComponent* TComponent::FindComponent(std::string_view AName) const {
  if (AName.empty()) return nullptr;
  const auto it = FNameIndex.find(AName);
  return it == FNameIndex.end() ? nullptr : it->second.front();
}

void TComponent::SetName(const std::string& Value) {
  if (FOwner) FOwner->UnindexName(this);
  FName = Value;
  if (FOwner) FOwner->IndexName(this);
}

void TComponent::SetDesigning(bool Value) {
  if (Value)
    FComponentState |= csDesigning;
  else
    FComponentState &= ~csDesigning;
}

void TComponent::InsertComponent(TComponent* C) {
  C->FOwner = this;
  C->FCreation = FNextCreation++;
  FComponents.push_back(C);
  IndexName(C);
  // What a designer places is designed too, from its first constructor on.
  if (Designing()) C->SetDesigning(true);
}

void TComponent::RemoveComponent(TComponent* C) {
  auto it = std::find(FComponents.begin(), FComponents.end(), C);
  if (it != FComponents.end()) {
    FComponents.erase(it);
    UnindexName(C);
  }
  C->FOwner = nullptr;
}

// An empty name is never looked up, so it is not indexed.
void TComponent::IndexName(TComponent* C) {
  if (C->FName.empty()) return;
  std::vector<TComponent*>& same = FNameIndex[C->FName];
  const auto later = std::upper_bound(
      same.begin(), same.end(), C,
      [](const TComponent* a, const TComponent* b) { return a->FCreation < b->FCreation; });
  same.insert(later, C);
}

void TComponent::UnindexName(TComponent* C) {
  if (C->FName.empty()) return;
  const auto it = FNameIndex.find(std::string_view(C->FName));
  if (it == FNameIndex.end()) return;
  std::erase(it->second, C);
  if (it->second.empty()) FNameIndex.erase(it);
}
