/*
 * Starts the test toolkit before any test runs.
 */
#include <gtest/gtest.h>

#include "platform/vcl/testing/VclTest.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  vcltest::Start();
  return RUN_ALL_TESTS();
}
