/*
 * Checks toasts from two sides: that a request reaches the installed toast with the short length,
 * and how the desktop toast queues, times out and remembers messages. The first tests use the
 * recording fake from the shared fixture; the rest install a DesktopToast whose clock is a field
 * the test sets, so no test waits in real time.
 */
#include "services_support.h"

namespace {
using servicestest::ServicesTest;
using Shown = engine::FakeToast::Shown;

TEST_F(ServicesTest, AToastIsShortAndHangsOnTheActivity) {
  PlayServices::ShowToast("Comming soon");
  engine::showToast("Error, try again later");
  EXPECT_EQ(toast_->shown, (std::vector<Shown>{{"Comming soon", engine::Toast::kLengthShort},
                                               {"Error, try again later", engine::Toast::kLengthShort}}));
}

TEST_F(ServicesTest, WithoutAnActivityTheToastIsSkippedSilently) {
  toast_->activity = false;
  PlayServices::ShowToast("Comming soon");
  EXPECT_TRUE(toast_->shown.empty());
  EXPECT_TRUE(log_.lines().empty());
}

// The desktop toast on a clock the test moves by hand.
class DesktopToastTest : public ServicesTest {
 protected:
  void SetUp() override {
    // The base set-up installs the fake toast, so the desktop one has to be installed after it.
    ServicesTest::SetUp();
    engine::setToast(desktop_);
  }
  // Starts away from zero, so a start time taken from the clock differs from a default of 0.
  double now_ = 100;
  std::shared_ptr<engine::DesktopToast> desktop_ =
      std::make_shared<engine::DesktopToast>([this] { return now_; });
};

TEST_F(DesktopToastTest, ShowsTheMessageForTheShortDuration) {
  EXPECT_EQ(engine::currentToast(), std::nullopt);
  PlayServices::ShowToast("Comming soon");
  now_ = 101.9;
  ASSERT_TRUE(engine::currentToast());
  EXPECT_EQ(engine::currentToast()->message, "Comming soon");
  // The short length is 2 s from 100, and the end is exclusive: shown at 101.9, gone at exactly
  // 102.0.
  now_ = 102.0;
  EXPECT_EQ(engine::currentToast(), std::nullopt);
  ASSERT_EQ(desktop_->shown().size(), 1u);
  EXPECT_EQ(desktop_->shown()[0].from, 100);
  EXPECT_TRUE(log_.contains("Toast: Comming soon"));
}

TEST_F(DesktopToastTest, ALaterToastWaitsForTheOneOnScreen) {
  engine::showToast("first");
  now_ = 101;
  // Asked for at 101 while the first runs until 102, so it gets its full 2 s from 102 to 104.
  engine::showToast("second");
  now_ = 101.5;
  EXPECT_EQ(engine::currentToast()->message, "first");
  now_ = 102.5;
  EXPECT_EQ(engine::currentToast()->message, "second");
  now_ = 104.0;
  EXPECT_EQ(engine::currentToast(), std::nullopt);
}

TEST_F(DesktopToastTest, ALongToastLastsLonger) {
  // Calls makeText directly to choose the length, as showToast uses the short one; the long one
  // lasts 3.5 s, until 103.5.
  desktop_->makeText("long", engine::Toast::kLengthLong);
  now_ = 103.4;
  ASSERT_TRUE(engine::currentToast());
  now_ = 103.5;
  EXPECT_EQ(engine::currentToast(), std::nullopt);
}

TEST_F(DesktopToastTest, KeepsOnlyTheLatestToasts) {
  // Numbers the toasts from 0 to kHistory + 2, three more than are kept, so 0, 1 and 2 drop out
  // and "3" becomes the oldest.
  for (std::size_t i = 0; i < engine::DesktopToast::kHistory + 3; ++i) engine::showToast(std::to_string(i));
  ASSERT_EQ(desktop_->shown().size(), engine::DesktopToast::kHistory);
  EXPECT_EQ(desktop_->shown().front().message, "3");
  EXPECT_EQ(desktop_->shown().back().message, std::to_string(engine::DesktopToast::kHistory + 2));
}

}  // namespace
