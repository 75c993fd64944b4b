// The main of the tests of controls and windows: the toolkit started headless and the kit's
// shared bitmaps made before any test, freed after the last.
#include <gtest/gtest.h>

#include "controls/VyrMMBaseControl.h"
#include "platform/vcl/testing/VclTest.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  vcltest::Start();
  VyrMMBaseControlInitialize();
  const int result = RUN_ALL_TESTS();
  VyrMMBaseControlFinalize();
  return result;
}
