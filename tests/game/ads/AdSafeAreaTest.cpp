// The strip kept free for banners: panel anchors and the manager that chooses the ad space.
#include <gtest/gtest.h>

#include "game/ads/AdSafeArea.h"
#include "game/ads/AdSafeAreaManager.h"
#include "support/AdsFixture.h"

namespace vorn {
namespace {

using SimDevice = AdSafeArea::SimDevice;

// Checks how a panel's anchors shrink to leave room for a banner, and how the manager picks that
// room. The two meet in the static AdSafeArea::Sim: the manager writes it, and panels read it
// together with the screen size. A test therefore sets the screen and Sim before it builds a
// panel, and the network state before it builds a manager. Being static, Sim outlives a test, so
// the fixture resets it at both ends.
class SafeArea : public test::AdsFixture {
protected:
    SafeArea() { AdSafeArea::Sim = SimDevice::None; }
    ~SafeArea() override { AdSafeArea::Sim = SimDevice::None; }

    // A panel built with its designer values, then enabled (which applies the safe area).
    AdSafeArea& Panel(bool conformX, bool conformY, bool logging = false) {
        AdSafeArea* area = nullptr;
        Build("Screen", [&] {
            GameObject& o = GameObject::Create("Panel");
            o.AddComponent<RectTransform>();
            area = o.AddComponent<AdSafeArea>();
            // These are set inside Build because enabling the panel applies them; set afterwards,
            // they would miss the first application.
            area->ConformX = conformX;
            area->ConformY = conformY;
            area->Logging = logging;
        });
        return *area;
    }
};

// One screen and panel setup with the anchors it should give, as fractions of the screen from the
// bottom left. The name becomes part of the test's name.
struct AnchorCase {
    const char* name;
    int width, height;
    SimDevice sim;
    bool conformX, conformY;
    glm::vec2 min, max;
};

class PanelAnchors : public SafeArea, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(PanelAnchors, FitTheScreenMinusTheAdSpace) {
    const AnchorCase& c = GetParam();
    engine.device.SetScreenSize(c.width, c.height);
    // Both inputs must be in place before Panel, which applies the safe area as it builds.
    AdSafeArea::Sim = c.sim;
    AdSafeArea& area = Panel(c.conformX, c.conformY);
    ASSERT_TRUE(area.Panel);
    EXPECT_NEAR(area.Panel->anchorMin.x, c.min.x, 1e-6);
    EXPECT_NEAR(area.Panel->anchorMin.y, c.min.y, 1e-6);
    EXPECT_NEAR(area.Panel->anchorMax.x, c.max.x, 1e-6);
    EXPECT_NEAR(area.Panel->anchorMax.y, c.max.y, 1e-6);
}

// The ad strip takes 150 of 1080 pixels. On top, the panel ends at 930 / 1080 = 0.8611111; at the
// bottom, it starts at 150 / 1080 = 0.1388889. Without conforming in x the panel keeps the full
// width, whatever the rectangle's own width is.
INSTANTIATE_TEST_SUITE_P(
    Screens, PanelAnchors,
    ::testing::Values(
        AnchorCase{"top_full_width", 1920, 1080, SimDevice::AdSpace_Top, false, true, {0, 0}, {1, 0.8611111f}},
        AnchorCase{"bottom_full_width", 1920, 1080, SimDevice::AdSpace_Bottom, false, true, {0, 0.1388889f}, {1, 1}},
        // The default rectangles have no width: conforming horizontally collapses the panel to the left.
        AnchorCase{"top_conform_x", 1920, 1080, SimDevice::AdSpace_Top, true, true, {0, 0}, {0, 0.8611111f}},
        AnchorCase{"top_no_conform", 1920, 1080, SimDevice::AdSpace_Top, false, false, {0, 0}, {1, 1}},
        AnchorCase{"no_ad_space", 1920, 1080, SimDevice::None, true, true, {0, 0}, {1, 1}},
        AnchorCase{"portrait_keeps_the_screen", 1080, 1920, SimDevice::AdSpace_Top, true, true, {0, 0}, {1, 1}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SafeArea, APanelAppliesOnlyWhatChangedAndLogsWhenAsked) {
    engine.device.SetScreenSize(1920, 1080);
    AdSafeArea::Sim = SimDevice::AdSpace_Top;
    AdSafeArea& area = Panel(false, true, true);
    const std::string line = "New safe area applied to Panel: x=0, y=0, w=1920, h=930 on full extents w=1920, h=1080";
    EXPECT_EQ(engine.log.Count(line), 1u);
    Frame();  // the first frame refreshes again: nothing changed
    area.Refresh();
    // The log line is written only when an area is applied, so a count still at one shows that
    // both refreshes did nothing.
    EXPECT_EQ(engine.log.Count(line), 1u);
    engine.device.SetScreenSize(1280, 720);
    area.Refresh();
    // The strip scales with the screen's height: 150 * 720 / 1080 = 100, which leaves 620.
    EXPECT_TRUE(LogHas("New safe area applied to Panel: x=0, y=0, w=1280, h=620 on full extents w=1280, h=720"));
}

TEST_F(SafeArea, NegativeAnchorsAreNotApplied) {
    engine.device.SetScreenSize(1920, 1080);
    AdSafeArea::Sim = SimDevice::AdSpace_Top;
    AdSafeArea& area = Panel(true, true);
    glm::vec2 min = area.Panel->anchorMin, max = area.Panel->anchorMax;
    // Conforming in x keeps the rectangle's own x, so the left anchor would be -100 / 1920, about
    // -0.05. One negative anchor is enough to leave both corners as they were.
    area.ApplySafeArea(Rect{-100, 0, 500, 500});
    EXPECT_EQ(area.Panel->anchorMin, min);
    EXPECT_EQ(area.Panel->anchorMax, max);
}

class AdSpace : public SafeArea {
protected:
    // The manager chooses its ad space while it is created, so a test that wants it offline must
    // call SetOnline first.
    AdSafeAreaManager* Manager() {
        AdSafeAreaManager* m = nullptr;
        Build("First", [&] {
            GameObject& o = GameObject::Create("AdSafeAreaManager");
            GameObject& strip = GameObject::Create("adSpaceUI", &o.transform());
            m = o.AddComponent<AdSafeAreaManager>();
            m->adSpaceUI = &strip;
        });
        return m;
    }
};

TEST_F(AdSpace, OnlineAtCreationTheAdSpaceIsOnTopAndItsStripShows) {
    AdSafeAreaManager* m = Manager();
    EXPECT_EQ(AdSafeArea::Sim, SimDevice::AdSpace_Top);
    // Index 2 is AdSpace_Top in the Sims list checked below.
    EXPECT_EQ(m->SimIdx, 2);
    EXPECT_TRUE(m->adSpaceUI->activeSelf());
    EXPECT_EQ(m->Sims, (std::vector<SimDevice>{SimDevice::None, SimDevice::AdSpace_Bottom, SimDevice::AdSpace_Top}));
    m->ShowBar(false);
    EXPECT_FALSE(m->adSpaceUI->activeSelf());
    EXPECT_EQ(AdSafeArea::Sim, SimDevice::AdSpace_Top);  // hiding the strip keeps the space
}

TEST_F(AdSpace, OfflineAtCreationThereIsNoAdSpaceUntilTheBarIsShownOnline) {
    SetOnline(false);
    AdSafeAreaManager* m = Manager();
    EXPECT_EQ(AdSafeArea::Sim, SimDevice::None);
    EXPECT_FALSE(m->adSpaceUI->activeSelf());
    m->ShowBar(true);  // still offline
    // Asking for the bar while offline does not open the ad space; the same call works once the
    // network is back.
    EXPECT_EQ(AdSafeArea::Sim, SimDevice::None);
    SetOnline(true);
    m->ShowBar(true);
    EXPECT_EQ(AdSafeArea::Sim, SimDevice::AdSpace_Top);
    EXPECT_TRUE(m->adSpaceUI->activeSelf());
}

TEST_F(AdSpace, ASecondManagerGoesAndTheFirstStays) {
    AdSafeAreaManager* first = Manager();
    // A Ref reads as empty once its object is destroyed, where a plain pointer would dangle.
    Ref<AdSafeAreaManager> second;
    Build("Later", [&] { second = GameObject::Create("AdSafeAreaManager").AddComponent<AdSafeAreaManager>(); });
    Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(AdSafeAreaManager::Instance.get(), first);
}

TEST_F(AdSpace, AnIndexOutsideTheDevicesIsRefusedWithAWarning) {
    AdSafeAreaManager* m = Manager();
    // Sims has three entries, so 7 is past its end. The refusal must leave the current ad space
    // alone.
    m->SimIdx = 7;
    m->ToggleSafeArea();
    EXPECT_TRUE(LogHas("AdSafeAreaManager: no simulated device at index 7"));
    EXPECT_EQ(AdSafeArea::Sim, SimDevice::AdSpace_Top);
}

}  // namespace
}  // namespace vorn
