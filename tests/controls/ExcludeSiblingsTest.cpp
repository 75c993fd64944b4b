// The kit's base control keeps its paint off the siblings stacked above it that overlap it;
// the layer itself does not clip windowed siblings out of each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitTestSupport.h"
#include "controls/VyrMMBaseControl.h"
#include "controls/VyrMMStaticText.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testing/VclTest.h"

namespace {

constexpr TColor kFirst = RGB(200, 40, 40);
constexpr TColor kSecond = RGB(40, 200, 90);
constexpr TColor kSibling = RGB(30, 60, 220);

// A kit control whose face is one colour.
class Face : public TVyrMMBaseControl {
 public:
  Face(TComponent* Owner, TColor AFill) : TVyrMMBaseControl(Owner), Fill(AFill) {}
  TColor Fill;

 protected:
  void PaintContent() override {
    Canvas().Brush().Color = Fill;
    Canvas().Brush().Style = bsSolid;
    Canvas().FillRect(ClientRect());
  }
};

enum class Kind { Face, HiddenFace, StaticText, Label };

struct Sibling {
  TRect Place;  // the form's coordinates
  Kind Of;
};

struct Case {
  const char* Name;
  std::vector<Sibling> Before, After;  // created before and after the control
  std::vector<TRect> Kept;             // what a repaint of the control leaves as it was
};

// The control under test lies at (50, 50)-(150, 130).
const TRect kPlace = Rect(50, 50, 150, 130);

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"alone", {}, {}, {}},
      {"a later sibling across the right edge",
       {},
       {{Rect(120, 60, 180, 100), Kind::Face}},
       {Rect(120, 60, 150, 100)}},
      {"a later sibling covering it whole", {}, {{Rect(40, 40, 160, 140), Kind::Face}}, {kPlace}},
      {"two later siblings overlapping each other",
       {},
       {{Rect(60, 60, 100, 100), Kind::Face}, {Rect(80, 80, 170, 140), Kind::Face}},
       {Rect(60, 60, 100, 100), Rect(80, 80, 150, 130)}},
      {"an earlier sibling it lies over", {{Rect(30, 40, 90, 80), Kind::Face}}, {}, {}},
      {"an earlier and a later sibling",
       {{Rect(30, 40, 90, 80), Kind::Face}},
       {{Rect(130, 110, 160, 140), Kind::Face}},
       {Rect(130, 110, 150, 130)}},
      {"a hidden later sibling", {}, {{Rect(70, 70, 110, 100), Kind::HiddenFace}}, {}},
      {"a later static text", {}, {{Rect(70, 70, 110, 90), Kind::StaticText}}, {}},
      // Graphic controls come before every windowed one, whenever they were created.
      {"a later label", {}, {{Rect(70, 70, 110, 90), Kind::Label}}, {}},
      {"later siblings touching its edges or far off",
       {},
       {{Rect(150, 50, 180, 80), Kind::Face},
        {Rect(50, 130, 90, 150), Kind::Face},
        {Rect(5, 5, 25, 25), Kind::Face}},
       {}},
  };
  return cases;
}

class ExcludeSiblings : public kittest::KitForm {
 protected:
  Face* AddFace(const TRect& Place, TColor Fill) {
    auto* f = new Face(Form, Fill);
    Put(f, Place);
    return f;
  }
  void AddSibling(const Sibling& S) {
    switch (S.Of) {
      case Kind::Face:
        AddFace(S.Place, kSibling);
        break;
      case Kind::HiddenFace:
        AddFace(S.Place, kSibling)->Hide();
        break;
      case Kind::StaticText:
        Put(new TVyrMMStaticText(Form), S.Place);
        break;
      case Kind::Label: {
        auto* label = new TLabel(Form);
        label->SetAutoSize(false);
        label->SetColor(kSibling);
        Put(label, S.Place);
        break;
      }
    }
  }
  void Put(TControl* C, const TRect& Place) {
    C->SetBounds(Place.Left, Place.Top, Place.Width(), Place.Height());
    C->SetParent(Form);
  }
};

TEST_F(ExcludeSiblings, ARepaintLeavesTheOverlappingLaterSiblingsAsTheyWere) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.Name);
    for (const Sibling& s : c.Before) AddSibling(s);
    Face* face = AddFace(kPlace, kFirst);
    for (const Sibling& s : c.After) AddSibling(s);
    vcltest::PaintAll();
    std::vector<TColor> before;
    for (int y = kPlace.Top; y < kPlace.Bottom; ++y)
      for (int x = kPlace.Left; x < kPlace.Right; ++x) before.push_back(vcltest::Pixel(Form, x, y));

    // The control repainted alone, in a new colour: the layer would let it draw on every
    // pixel of its own.
    face->Fill = kSecond;
    face->Invalidate();
    vcltest::PaintAll();
    int wrong = 0;
    std::size_t i = 0;
    for (int y = kPlace.Top; y < kPlace.Bottom; ++y)
      for (int x = kPlace.Left; x < kPlace.Right; ++x, ++i) {
        bool kept = false;
        for (const TRect& r : c.Kept) kept = kept || r.Contains({x, y});
        // A pixel kept must not already show the new colour, or keeping it proves nothing.
        if (kept && before[i] == kSecond && wrong++ == 0)
          ADD_FAILURE() << "(" << x << ", " << y << ") showed the new colour before";
        const TColor expected = kept ? before[i] : kSecond;
        if (vcltest::Pixel(Form, x, y) != expected && wrong++ == 0)
          ADD_FAILURE() << "first wrong pixel (" << x << ", " << y
                        << "): " << (kept ? "painted over a sibling" : "not painted");
      }
    EXPECT_EQ(wrong, 0);
    // The next case starts on an empty form, painted over.
    while (Form->ControlCount() > 0) Form->Controls(0)->Free();
    Form->Invalidate();
    vcltest::PaintAll();
  }
}

}  // namespace
