// The main of the tests of controls and windows: the toolkit started headless, OLE on this
// thread for the web view, and the start sections a window needs (the kit's shared bitmaps,
// the web view's host handler factory) run before any test and end after the last.
#include <gtest/gtest.h>

#include "controls/VyrMMBaseControl.h"
#include "platform/com/ComObj.h"
#include "platform/vcl/testing/VclTest.h"
#include "webview/IEDocHostUIHandler.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  vcltest::Start();
  OleInitialize();
  VyrMMBaseControlInitialize();
  IEDocHostUIHandlerInitialize();
  const int result = RUN_ALL_TESTS();
  IEDocHostUIHandlerFinalize();
  VyrMMBaseControlFinalize();
  OleUninitialize();
  return result;
}
