// The base of every window test suite: the class library is started once
// for the suite's process, as the program's start-up does.
#pragma once

#include <gtest/gtest.h>

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
};
