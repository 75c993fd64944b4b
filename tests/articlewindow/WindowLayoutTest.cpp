// The window art is drawn at build time from its own copy of where the two windows put their
// controls: the caption's dark strip, the white fields under the labels, the room left for
// the page. Each window, created as the program creates it, must put every control exactly
// there, or the art frames nothing and the text falls on the wrong ground.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArticleFixture.h"
#include "elements/TableLayout.h"
#include "elements/VyrPTMConst.h"
#include "tools/art/WindowLayout.h"

namespace articletest {
namespace {

struct Placed {
  std::string What;
  TRect Control;  // where the window put it
  QRect Art;      // where the art expects it
};

TRect FromArt(const QRect& R) {
  return Bounds(R.x(), R.y(), R.width(), R.height());
}

std::string Text(const TRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + " " + std::to_string(R.Width()) +
         "x" + std::to_string(R.Height());
}

void ExpectSamePlaces(const std::vector<Placed>& Table) {
  for (const Placed& p : Table) EXPECT_EQ(Text(p.Control), Text(FromArt(p.Art))) << p.What;
}

using WindowLayout = ArticleFromTable;

TEST_F(WindowLayout, TheMainWindowPutsEveryControlWhereItsArtLeavesRoom) {
  namespace m = art::mainwin;
  const QRect whole({0, 0}, m::kSize);
  std::vector<Placed> table = {
      {"client area", Bounds(0, 0, Main->ClientWidth(), Main->ClientHeight()), whole},
      {"Image_Fon", Main->Image_Fon->BoundsRect(), whole},
      {"Label_Caption", Main->Label_Caption->BoundsRect(), m::kCaption},
      {"MMIB_Close", Main->MMIB_Close->BoundsRect(), m::kClose},
      {"Label_NameRus", Main->Label_NameRus->BoundsRect(), m::kNameRus},
      {"Label_NameEng", Main->Label_NameEng->BoundsRect(), m::kNameLat},
      {"Label_Number", Main->Label_Number->BoundsRect(), m::kNumber},
      {"Label_AtomWeight", Main->Label_AtomWeight->BoundsRect(), m::kWeight},
      {"EditElement", Main->EditElement->BoundsRect(), m::kSearch},
  };
  const TVyrMMImageButton* families[] = {Main->MMIB_SElem, Main->MMIB_PElem, Main->MMIB_DElem,
                                         Main->MMIB_FElem};
  for (int i = 0; i < 4; ++i)
    table.push_back({families[i]->Name(), families[i]->BoundsRect(),
                     QRect(m::kFamilyButtons[i], m::kFamilyButton)});
  for (int n = 1; n <= ElementCount; ++n) {
    const TCellPlace place = CellPlace(n);
    const QRect art = place.Foot ? m::FootCellRect(place.Column, place.Row == 0 ? m::kLanthanideTop
                                                                                : m::kActinideTop)
                                 : m::CellRect(place.Column, place.Row);
    TVyrChemElement* cell = Main->FindElementCell(n);
    ASSERT_NE(cell, nullptr) << n;
    table.push_back({cell->Name(), cell->BoundsRect(), art});
  }
  ExpectSamePlaces(table);
}

TEST_F(WindowLayout, TheArticleWindowPutsEveryControlWhereItsArtLeavesRoom) {
  namespace a = art::articlewin;
  TFormSTApxGls* f = Open(Hydrogen);
  const QRect whole({0, 0}, a::kSize);
  ExpectSamePlaces({
      {"client area", Bounds(0, 0, f->ClientWidth(), f->ClientHeight()), whole},
      {"Image_Fon", f->Image_Fon->BoundsRect(), whole},
      {"Label_Caption", f->Label_Caption->BoundsRect(), a::kCaption},
      {"MMIB_Close", f->MMIB_Close->BoundsRect(), a::kClose},
      {"WBrowser_STApxGls", f->WBrowser_STApxGls->BoundsRect(), a::kView},
      {"MMSCRL_STApxGls", f->MMSCRL_STApxGls->BoundsRect(), a::kScroller},
      {"MMIB_VLine_", f->MMIB_VLine_->BoundsRect(), QRect(a::kInnerRule, QSize(1, a::kRuleHeight))},
      {"MMIB_VLine", f->MMIB_VLine->BoundsRect(), QRect(a::kOuterRule, QSize(1, a::kRuleHeight))},
  });
}

}  // namespace
}  // namespace articletest
