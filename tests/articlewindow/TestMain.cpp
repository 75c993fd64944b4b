// The main of the article window's tests: the toolkit started headless, then the start work of
// the units the window needs, as the program does it, and their end work after the last test.
#include <gtest/gtest.h>

#include "controls/VyrMMBaseControl.h"
#include "platform/vcl/testing/VclTest.h"
#include "webview/IEDocHostUIHandler.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  vcltest::Start();
  VyrMMBaseControlInitialize();
  IEDocHostUIHandlerInitialize();
  const int result = RUN_ALL_TESTS();
  IEDocHostUIHandlerFinalize();
  VyrMMBaseControlFinalize();
  return result;
}
