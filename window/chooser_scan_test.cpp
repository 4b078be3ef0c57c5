// The chooser opened from inside a running scan's message processing.
#include <gtest/gtest.h>

#include "platform/vcl/testing/temporary_home.h"
#include "window/dialogdir.h"
#include "window/scan_test_support.h"

namespace scantest {
namespace {

class ScanWithChooser : public ScanFixture {
 protected:
  vcl::testing::TemporaryHome home_;
};

// The card holds two pictures, in sectors 0 to 5 and 6 to 11, and is read 4 sectors at a time. The
// click is posted at sector 4, inside the first picture and before the second one starts.
TEST_F(ScanWithChooser, TheScanWaitsForTheChooserAndKeepsTheFolderItBeganWith) {
  Card card(12);
  card.Jpg(0);
  card.Jpg(6);
  TMainForm* form = nullptr;
  bool clicked = false;
  TMainForm& f = Insert(card, {}, [&](std::uint64_t offset) {
    // form is still null while Insert runs, so calls made before the window is known are ignored,
    // and clicked limits the posting to one.
    if (offset == 4 * kSector && form && !clicked) {
      clicked = true;
      PostClick(*form->Button3);
    }
  });
  form = &f;
  Application->CreateForm(DialogSelectDir);
  const std::string other = (home_.Desktop() / "Other").string();
  home_.Folder(other);

  int showings = 0;
  modal::ScopedAnswerer chooser([&](const modal::Request& r) {
    if (r.origin != modal::Origin::Form) return r.defaultAnswer;
    ++showings;
    EXPECT_TRUE(f.ButtonCancel->Enabled());  // the scan is under way
    const int readsBefore = machine_.Count("ReadFile");
    EXPECT_GT(readsBefore, 0);
    const std::string sectorBefore = f.LabelInfoCurrentSector->Caption();
    // Messages keep being handled while the chooser is up; if one of them could drive the scan on,
    // the read count or the sector label would change.
    for (int i = 0; i < 50; ++i) Application->ProcessMessages();
    EXPECT_EQ(machine_.Count("ReadFile"), readsBefore);  // nothing read while the chooser is up
    EXPECT_EQ(f.LabelInfoCurrentSector->Caption(), sectorBefore);
    DialogSelectDir->ShellTreeView1->SetPath(other);
    DialogSelectDir->OKBtn->Click();
    return DialogSelectDir->ModalResult();
  });
  f.SpinEditSecAtOnce->SetValue(4);
  Scan();

  EXPECT_EQ(showings, 1);
  EXPECT_EQ(f.EditDestPath->Text(), other);
  EXPECT_EQ(Files(), (std::vector<std::string>{"image1.JPG", "image2.JPG"}));
  EXPECT_TRUE(SameBytes(File("image1.JPG"), card.Sectors(0, 6)));
  EXPECT_TRUE(SameBytes(File("image2.JPG"), card.Sectors(6, 12)));
  // The edit already shows the new folder, yet both pictures went to the one the scan began with,
  // including the picture that starts after the click.
  EXPECT_TRUE(std::filesystem::is_empty(other));
  EXPECT_EQ(f.LabelInfoImagesFound->Caption(), "2");
}

}  // namespace
}  // namespace scantest
