#include <gtest/gtest.h>

#include <vector>

#include "platform/modal/modal.h"
#include "platform/vcl/forms/probe.h"
#include "platform/vcl/rtl/system.h"
#include "platform/vcl/vcl.h"

namespace {

class App : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { vcl::probe::StartForTests(); }
};

TEST_F(App, OnActivateRunsWhenTheFormIsFirstShown) {
  TForm form(nullptr);
  int activations = 0;
  form.OnActivate = [&](TObject* sender) {
    EXPECT_EQ(sender, &form);
    ++activations;
  };
  form.Show();
  vcl::probe::ProcessEvents();
  EXPECT_EQ(activations, 1);
  EXPECT_TRUE(form.Active());
  vcl::probe::ProcessEvents();
  EXPECT_EQ(activations, 1);
}

}  // namespace
