// Every menu screen lays out at any window size and shape: each control the player can reach is
// wholly on the window, and no two overlap. Checked on the laid-out rectangles, screen by screen and
// with each pop-up open, on a square, a 16:9 of two sizes and a tall window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/scenes/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiLayout.h"
#include "game/core/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/Vorn_LevelSelection.h"
#include "game/screens/Vorn_MainMenu.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

struct Box {
    glm::vec2 lo, hi;
};

Box BoxOf(const UiElement& e) {
    Box b{e.corners[0], e.corners[0]};
    for (const auto& c : e.corners) {
        b.lo = glm::min(b.lo, c);
        b.hi = glm::max(b.hi, c);
    }
    return b;
}

bool IsWithin(const GameObject& inner, const GameObject& outer) {
    for (const Transform* t = &inner.transform(); t; t = t->parent())
        if (&t->gameObject() == &outer) return true;
    return false;
}

class MenuLayout : public test::GameFixture {
protected:
    void SetUp() override {
        RegisterGameScenes(engine);
        GameManager::Instance().Initialized = true;
    }
    void Open(const char* scene) {
        SceneManager::LoadScene(scene);
        Frames(3);
    }
    void Press(const std::string& name) {
        GameObject* g = GameObject::Find(name);
        ASSERT_NE(g, nullptr) << name;
        g->GetComponent<Button>()->onClick.Invoke();
        Frames(1);
    }
    // Checks the screen as it stands now, at every window size.
    void Check(const std::string& what) {
        for (glm::vec2 window :
             {glm::vec2(700, 700), glm::vec2(1280, 720), glm::vec2(1920, 1080), glm::vec2(720, 1280)}) {
            SCOPED_TRACE(what + " at " + std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
            UiLayout layout;
            layout.Build(engine.world, window);
            // The controls the pointer reaches: the topmost thing at the control's centre is it.
            std::vector<const UiElement*> reachable;
            for (const UiElement& e : layout.elements()) {
                if (!e.object) continue;
                auto* s = e.object->GetComponent<Selectable>();
                if (!s || !s->enabled() || e.alpha <= 0.01f) continue;
                Box b = BoxOf(e);
                const UiElement* top = layout.HitTest((b.lo + b.hi) * 0.5f);
                if (!top || !top->object || !IsWithin(*top->object, *e.object)) continue;
                reachable.push_back(&e);
            }
            ASSERT_FALSE(reachable.empty());
            for (const UiElement* e : reachable) {
                Box b = BoxOf(*e);
                EXPECT_TRUE(b.lo.x >= -0.5f && b.lo.y >= -0.5f && b.hi.x <= window.x + 0.5f &&
                            b.hi.y <= window.y + 0.5f)
                    << e->object->name << " reaches outside the window: " << b.lo.x << "," << b.lo.y << " to " << b.hi.x
                    << "," << b.hi.y;
            }
            for (std::size_t i = 0; i < reachable.size(); ++i)
                for (std::size_t k = i + 1; k < reachable.size(); ++k) {
                    const GameObject& a = *reachable[i]->object;
                    const GameObject& c = *reachable[k]->object;
                    if (IsWithin(a, c) || IsWithin(c, a)) continue;
                    Box p = BoxOf(*reachable[i]), q = BoxOf(*reachable[k]);
                    glm::vec2 overlap = glm::min(p.hi, q.hi) - glm::max(p.lo, q.lo);
                    EXPECT_FALSE(overlap.x > 1 && overlap.y > 1) << a.name << " overlaps " << c.name;
                }
        }
    }
};

TEST_F(MenuLayout, MainMenuAndItsPopUps) {
    Open("MyMainMenu");
    Check("main menu");
    struct PopUp {
        const char* open;
        const char* close;
    } popUps[] = {{"ShowSettingsPanel", "CloseSettings"},
                  {"ShowProfile", "CreateProfile"},
                  {"ShowHelp", "HideHelp"},
                  {"ShowExitDialogue", "HideExitDialogue"},
                  {"ShowResetConfirm", "HideResetConfirm"}};
    for (const PopUp& p : popUps) {
        Press(p.open);
        Check(p.open);
        Press(p.close);
    }
    // The CONTROLS page, over the settings.
    Press("ShowSettingsPanel");
    Press("ShowControlsPanel");
    Check("ShowControlsPanel");
    Press("HideControlsPanel");
    Press("CloseSettings");
}

// The settings' buttons line up: the three sound rows in one column (their pills in another), the
// pages and switches one row of equal buttons, all below the title's row, at every window.
TEST_F(MenuLayout, SettingsButtonsLineUp) {
    Open("MyMainMenu");
    Press("ShowSettingsPanel");
    for (glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(700, 700), glm::vec2(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
        UiLayout layout;
        layout.Build(engine.world, window);
        auto box = [&](const char* name) {
            GameObject* g = GameObject::Find(name);
            const UiElement* e = g ? layout.Find(*g) : nullptr;
            EXPECT_NE(e, nullptr) << name;
            return e ? BoxOf(*e) : Box{};
        };
        const float tolerance = 0.5f;
        Box title = box("settingsTitle"), gear = box("settingsIcon");
        const float titleBottom = std::max(title.hi.y, gear.hi.y);
        // A column: the same left and right edges.
        auto column = [&](std::initializer_list<const char*> names) {
            Box first = box(*names.begin());
            for (const char* n : names) {
                Box b = box(n);
                EXPECT_NEAR(b.lo.x, first.lo.x, tolerance) << n;
                EXPECT_NEAR(b.hi.x, first.hi.x, tolerance) << n;
                EXPECT_GT(b.lo.y, titleBottom) << n << " sits in the title's row";
            }
        };
        column({"AdjustSound", "AdjustMusic", "AdjustVibration"});
        column({"soundOn", "musicOn", "vibrationOn"});
        // A row: the same top, bottom and width, evenly spaced, all under the title's row.
        const char* row[] = {"ShowGraphicsPanel", "ShowControlsPanel", "ToggleFrameRate", "ToggleGhost"};
        Box first = box(row[0]), second = box(row[1]);
        const float step = second.lo.x - first.lo.x;
        EXPECT_GT(step, first.hi.x - first.lo.x) << "apart";
        for (int i = 0; i < 4; ++i) {
            Box b = box(row[i]);
            EXPECT_NEAR(b.lo.y, first.lo.y, tolerance) << row[i];
            EXPECT_NEAR(b.hi.y, first.hi.y, tolerance) << row[i];
            EXPECT_NEAR(b.hi.x - b.lo.x, first.hi.x - first.lo.x, tolerance) << row[i];
            EXPECT_NEAR(b.lo.x - first.lo.x, step * static_cast<float>(i), tolerance) << row[i];
            EXPECT_GT(b.lo.y, box("AdjustVibration").hi.y) << row[i] << " is not under the sound rows";
        }
    }
    Press("CloseSettings");
}

TEST_F(MenuLayout, VehicleSelection) {
    Open("MyPlayerSelection");
    Check("vehicle selection");
}

TEST_F(MenuLayout, LevelSelectionModesGridsAndPopUps) {
    Open("MyLevelSelection");
    Check("modes");
    for (int mode : {0, 3}) {
        Press("SelectMode_" + std::to_string(mode));
        Check("grid of mode " + std::to_string(mode));
        Press("LevelCard_0");
        Check("skies");
        Press("CloseSkyPanel");
        Press("ShowModePanel");
    }
    Press("SelectMode_0");
    Press("SpecialEvents");
    Check("special levels");
    Press("UnlockBtn_0");
    Check("unlock");
}

}  // namespace
}  // namespace vorn
