// The main of the HTML view's tests: the toolkit headless on the manual clock, OLE and the
// kit's buffers as the program's start makes them, and the host handler's factory
// registered.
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
