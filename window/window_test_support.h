// The base of every window test suite: the class library is started once
// for the suite's process, as the program's start-up does.
#pragma once

#include <gtest/gtest.h>

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
};

// While alive, the animation clip is missing from the program's resources,
// as in a build that lost it.
class WithoutTheClip {
 public:
  WithoutTheClip();
  ~WithoutTheClip();
  WithoutTheClip(const WithoutTheClip&) = delete;
  WithoutTheClip& operator=(const WithoutTheClip&) = delete;
};
