// The one table of font names and the installed families that stand in for them.

#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/FontNames.h"

namespace {

// The tests look up font names and compare the installed family returned, ignoring case for known
// names and expecting unknown ones back unchanged.
TEST(FontNames, WindowsAndGenericNamesFindTheirStandInsInAnyCase) {
  const struct {
    const char* Asked;
    const char* Installed;
  } cases[] = {
      {"MS Sans Serif", "Liberation Sans"},
      {"ARIAL", "Liberation Sans"},
      {"sans-serif", "Liberation Sans"},
      {"Tahoma", "Liberation Sans"},
      {"Symbol", "DejaVu Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"serif", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      {"monospace", "Liberation Mono"},
  };
  for (const auto& c : cases) EXPECT_EQ(InstalledFamily(c.Asked), c.Installed) << c.Asked;
}

TEST(FontNames, AnyOtherNameIsLeftAsItIs) {
  // "Arial Black" shows that a name must match whole, not just begin like a known one. An
  // installed family gives itself, so a second lookup changes nothing.
  for (const char* name : {"DejaVu Sans", "Liberation Sans", "Шрифт", "", "Arial Black"})
    EXPECT_EQ(InstalledFamily(name), name);
}

}  // namespace
