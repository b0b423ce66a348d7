// Ads never get in the player's way: on every screen and panel that shows a banner or the result
// box, at several window sizes, no banner rectangle overlaps a control the player can press, as the
// UI is laid out and the simulated networks place their banners.
#include <gtest/gtest.h>

#include <sstream>

#include "app/AdOverlayModel.h"
#include "app/App.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TouchDragArea.h"
#include "engine/ui/UiLayout.h"
#include "game/ads/MyAdsManager.h"
#include "game/gameplay/Vorn_GameController.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

struct SizeCase {
    const char* name;
    int width, height;
};

class AdLayout : public ::testing::TestWithParam<SizeCase> {
protected:
    void SetUp() override {
        // Full-screen ads never come, so that the walk sees the screens; banners always load.
        ParseResult r =
            ParseOptions({"--headless", "--fast", "--script", "-", "--data-dir", folder.path(), "--memory-mb", "4096",
                          "--ads-sim", "fill=1,latency=0.5,app_open.fill=0,interstitial.fill=0"});
        ASSERT_EQ(r.error, "");
        app = std::make_unique<App>(r.options);
        app->engine().device.SetScreenSize(GetParam().width, GetParam().height);
        ASSERT_TRUE(app->Start());
        runner = std::make_unique<ScriptRunner>(*app, out, err);
    }
    void Run(const std::string& lines) {
        std::istringstream in(lines);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) ASSERT_TRUE(runner->RunLine(line, ++n)) << line << "\n" << err.str();
    }
    glm::vec2 Size() const { return {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)}; }

    // Every banner on screen against every control the player could press there; `banners`: how
    // many are on screen, -1 when the screen may show one or none (a banner an ad hid stays away).
    void ExpectClear(const std::string& where, int banners) {
        UiLayout layout;
        layout.Build(app->engine().world, Size());
        std::vector<Rect> rects = AdOverlayModel::BannerRects(app->ads(), Size());
        if (banners >= 0) {
            EXPECT_EQ(static_cast<int>(rects.size()), banners) << where;
        }
        int controls = 0;
        for (const UiElement& e : layout.elements()) {
            GameObject* o = e.object.get();
            if (!o) continue;
            bool control = false;
            for (Selectable* s : o->GetComponents<Selectable>())
                if (s->IsInteractable() && !dynamic_cast<TouchDragArea*>(s)) control = true;
            if (!control) continue;
            ++controls;
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (const glm::vec2& c : e.corners) {
                lo = glm::min(lo, c);
                hi = glm::max(hi, c);
            }
            for (const Rect& r : rects) {
                bool overlap = lo.x < r.x + r.width && r.x < hi.x && lo.y < r.y + r.height && r.y < hi.y;
                EXPECT_FALSE(overlap) << where << ": the banner at (" << r.x << ", " << r.y << ", " << r.width << "x"
                                      << r.height << ") covers " << o->name << " (" << lo.x << ", " << lo.y << ")-("
                                      << hi.x << ", " << hi.y << ")";
            }
            // A press in the middle of a banner never finds a control under it.
            for (const Rect& r : rects) {
                const UiElement* hit = layout.HitTest({r.x + r.width / 2, r.y + r.height / 2});
                if (hit && hit->object.get() == o) ADD_FAILURE() << where << ": " << o->name << " is under a banner";
            }
        }
        EXPECT_GT(controls, 0) << where;
    }

    test::TempFolder folder;
    std::unique_ptr<App> app;
    std::ostringstream out, err;
    std::unique_ptr<ScriptRunner> runner;
};

TEST_P(AdLayout, NoBannerOrBoxCoversAControl) {
    Run("wait 1\nclick Yes\nwait 8\nexpect scene MyMainMenu");
    ExpectClear("main menu", 1);
    Run("click ShowSettingsPanel\nwait 0.5");
    ExpectClear("settings", 1);
    Run("click CloseSettings\nclick PlayBtn\nwait 3\nexpect scene MyPlayerSelection\nwait 1");
    ExpectClear("vehicle selection", 1);
    Run("click PlayLevel\nwait 4\nexpect scene MyLevelSelection");
    ExpectClear("mode selection", 1);
    Run("click SelectMode_0");
    ExpectClear("level selection", 1);
    Run("click LevelCard_0");
    ExpectClear("sky selection", 1);
    Run("click SelectSky_0\nwait 4\nexpect scene MyGamePlayGT\nclick EnableCameras\nwait 1");
    ExpectClear("driving", 1);
    Run("click pauseBtn\nwait 1");
    ExpectClear("pause", -1);
    Run("click ResumeGame\nwait 0.5");
    // The end of the level, as the controller runs it: the revive offer, then the fail panel with
    // the box in place of the banner.
    auto* controller = app->engine().world.FindObjectOfType<Vorn_GameController>();
    ASSERT_TRUE(controller);
    controller->LevelFailed();
    Run("wait 4");
    ExpectClear("revive offer", -1);
    Run("click ShowFinalPanels\nwait 2");
    // The box, where it leaves the panel room (not on a square 700x700 window).
    MyAdsManager* ads = MyAdsManager::instance.get();
    ASSERT_TRUE(ads);
    int box = ads->AdaptiveBannerFits() ? 1 : 0;
    EXPECT_EQ(box, GetParam().width * 9 == GetParam().height * 16 || GetParam().width == 1024 ? 1 : 0);
    ExpectClear("level failed", box);
    Run("click RetryLevel\nwait 4\nexpect scene MyGamePlayGT\nclick EnableCameras\nwait 1");
    controller = app->engine().world.FindObjectOfType<Vorn_GameController>();
    ASSERT_TRUE(controller);
    controller->LevelComplete();
    // The doubled-coins offer: its countdown, the rewarded interstitial, the success pop-up.
    Run("wait 12");
    ExpectClear("coins doubled", 1);
    Run("click CloseSuccessPanel\nwait 2");
    ExpectClear("level complete", box);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AdLayout,
                         ::testing::Values(SizeCase{"w1280x720", 1280, 720}, SizeCase{"w700x700", 700, 700},
                                           SizeCase{"w1920x1080", 1920, 1080}, SizeCase{"w1024x768", 1024, 768}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vorn
