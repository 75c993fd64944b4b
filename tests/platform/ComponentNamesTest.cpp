// Finding an owned component by name: case rules, renames, duplicates, and components that go
// while their owner stays.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

namespace {

// A component that names itself while it is being built, after its owner has adopted it.
struct SelfNamed : TComponent {
  explicit SelfNamed(TComponent* AOwner) : TComponent(AOwner) { SetName("Scroller"); }
};

class ComponentNames : public ::testing::Test {
 protected:
  void SetUp() override { Owner = new TComponent(nullptr); }
  void TearDown() override { Owner->Free(); }

  TComponent* Add(const std::string& AName) {
    auto* c = new TComponent(Owner);
    c->SetName(AName);
    return c;
  }

  // Which of the components the name finds: its place in All, or -1 for none.
  int Found(const std::string& AName) const {
    TComponent* c = Owner->FindComponent(AName);
    if (!c) return -1;
    for (std::size_t i = 0; i < All.size(); ++i)
      if (All[i] == c) return static_cast<int>(i);
    return -2;  // a component that is not (or no longer) ours
  }

  TComponent* Owner = nullptr;
  std::vector<TComponent*> All;
};

TEST_F(ComponentNames, LatinLettersMatchInEitherCaseOthersExactly) {
  All = {Add("VyrChemElement26"), Add("ПолеПоиска"), Add("ЁжикЖ"), Add("Кнопка_s1")};
  const struct {
    const char* Name;
    int Finds;
  } cases[] = {
      {"VyrChemElement26", 0},
      {"vyrchemelement26", 0},
      {"VYRCHEMELEMENT26", 0},
      {"VyrChemElement2", -1},
      {"VyrChemElement260", -1},
      {"VyrChemElement26 ", -1},
      {"ПолеПоиска", 1},
      {"полепоиска", -1},
      {"ПОЛЕПОИСКА", -1},
      {"ЁжикЖ", 2},
      {"ёжикж", -1},
      {"Кнопка_S1", 3},
      {"кнопка_s1", -1},
      {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(Found(c.Name), c.Finds) << '"' << c.Name << '"';
}

TEST_F(ComponentNames, AnEmptyNameIsNeverFound) {
  All = {Add(""), Add("")};
  EXPECT_EQ(Found(""), -1);
  All[0]->SetName("Label1");
  All[0]->SetName("");
  EXPECT_EQ(Found("Label1"), -1);
  EXPECT_EQ(Found(""), -1);
  EXPECT_EQ(Owner->ComponentCount(), 2);
}

// Each step renames one component (by its place in All); then each name finds its own.
TEST_F(ComponentNames, RenamesAreFoundByTheNewNameOnly) {
  All = {Add("Edit1"), Add("Label1"), Add("Кнопка")};
  const struct {
    int Renamed;
    const char* To;
    const char* Name;
    int Finds;
  } steps[] = {
      {0, "EditElement", "Edit1", -1},
      {0, "EditElement", "editelement", 0},
      {0, "EDITELEMENT", "EditElement", 0},
      {1, "Label1", "label1", 1},
      {1, "Метка", "Label1", -1},
      {1, "Метка", "Метка", 1},
      {2, "Label1", "Кнопка", -1},
      {2, "Label1", "LABEL1", 2},
      {2, "", "Label1", -1},
      {1, "Edit1", "Метка", -1},
      {1, "Edit1", "edit1", 1},
  };
  for (const auto& s : steps) {
    All[static_cast<std::size_t>(s.Renamed)]->SetName(s.To);
    EXPECT_EQ(Found(s.Name), s.Finds)
        << s.Renamed << " renamed " << s.To << ", looking for " << s.Name;
  }
}

// Of several of one name the first created answers, whatever order they got the name in.
TEST_F(ComponentNames, OfSeveralOfOneNameTheFirstCreatedIsFound) {
  All = {Add("A"), Add("B"), Add("C")};
  All[2]->SetName("x");
  EXPECT_EQ(Found("X"), 2);
  All[1]->SetName("X");
  EXPECT_EQ(Found("x"), 1);
  All[0]->SetName("X");
  EXPECT_EQ(Found("X"), 0);
  All[0]->SetName("A");
  EXPECT_EQ(Found("X"), 1);
  All[1]->Free();
  All[1] = nullptr;
  EXPECT_EQ(Found("X"), 2);
  All[2]->Free();
  All[2] = nullptr;
  EXPECT_EQ(Found("X"), -1);
  EXPECT_EQ(Found("A"), 0);
}

TEST_F(ComponentNames, AFreedComponentIsNotFound) {
  All = {Add("Image1"), Add("Image2")};
  auto* grandchild = new TComponent(All[0]);
  grandchild->SetName("Image3");
  EXPECT_EQ(Found("Image3"), -1) << "only what the owner owns itself is found";
  EXPECT_EQ(All[0]->FindComponent("image3"), grandchild);
  All[0]->Free();
  All[0] = nullptr;
  EXPECT_EQ(Found("Image1"), -1);
  EXPECT_EQ(Found("Image2"), 1);
  Owner->DestroyComponents();
  EXPECT_EQ(Found("Image2"), -1);
  EXPECT_EQ(Owner->ComponentCount(), 0);
  All = {Add("Image2")};
  EXPECT_EQ(Found("image2"), 0);
}

TEST_F(ComponentNames, ANameGivenWhileBeingBuiltIsFound) {
  TComponent* early = CreateComponent<SelfNamed>(Owner);
  TComponent* later = CreateComponent<SelfNamed>(Owner);
  later->SetName("Scroller2");
  All = {early, later};
  EXPECT_EQ(Found("scroller"), 0);
  EXPECT_EQ(Found("SCROLLER2"), 1);
}

// A control goes with the window it lies on, whoever owns it; its owner stays.
TEST_F(ComponentNames, AControlFreedWithItsWindowIsNotFoundByItsOwner) {
  Application->Initialize();
  TForm* form = CreateComponent<TForm>(Application);
  auto* cell = CreateComponent<TCustomControl>(Owner);
  cell->SetName("VyrChemElement1");
  cell->SetParent(form);
  All = {cell};
  EXPECT_EQ(Found("vyrchemelement1"), 0);
  form->Free();
  EXPECT_EQ(Found("VyrChemElement1"), -1);
  EXPECT_EQ(Owner->ComponentCount(), 0);
}

}  // namespace
