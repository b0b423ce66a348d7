// A page that cannot be opened tells the player in a toast, besides the log line; the toast goes
// after a few seconds of real time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/objects/GameObject.h"
#include "game/screens/StoreLinks.h"
#include "game/screens/Toast.h"
#include "support/SceneFixture.h"

namespace vorn {
namespace {

class ToastTest : public test::SceneFixture {
protected:
    void SetUp() override {
        Build("Menu", [] {});
        if (const char* p = std::getenv("PATH")) path = p;
    }
    void TearDown() override {
        if (path) ::setenv("PATH", path->c_str(), 1);
        SceneFixture::TearDown();
    }
    std::optional<std::string> path;
};

TEST_F(ToastTest, NoBrowserToOpenThePageIsToldToThePlayer) {
    engine.device.SetHeadless(false);
    ::setenv("PATH", "/nonexistent-vorn", 1);  // no xdg-open to start
    StoreLinks::Open("https://store.vorn.example/apps/details?id=x", "test");
    EXPECT_TRUE(LogHas("open URL failed: cannot start xdg-open: No such file or directory"));
    Toast* toast = FindObjectOfType<Toast>();
    ASSERT_NE(toast, nullptr);
    ASSERT_TRUE(toast->panel->activeSelf());
    EXPECT_EQ(toast->message->text, Toast::kNoBrowser);
    Advance(Toast::kShowSeconds - 0.1);
    EXPECT_TRUE(toast->panel->activeSelf());
    Advance(0.2);
    EXPECT_FALSE(toast->panel->activeSelf());
}

TEST_F(ToastTest, AnOpenedPageShowsNoToast) {
    StoreLinks::Open("https://store.vorn.example/apps/details?id=x", "test");  // headless: taken
    Frame();
    Toast* toast = FindObjectOfType<Toast>();
    EXPECT_TRUE(!toast || !toast->panel->activeSelf());
}

}  // namespace
}  // namespace vorn
