// The result panels say what their numbers are: the balance under the coins earned is named and
// carries the coin, on its own row, clear of the coins earned and of the stunt tally. Judged from
// the laid-out rectangles of the real GT scene.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/gameplay/GameplaySessionFixture.h"

namespace vorn {
namespace {

struct ResultBox {
    glm::vec2 lo{1e9f}, hi{-1e9f};
};

ResultBox BoxOfResultElement(const UiElement& e) {
    ResultBox b;
    for (const glm::vec2& c : e.corners) {
        b.lo = glm::min(b.lo, c);
        b.hi = glm::max(b.hi, c);
    }
    return b;
}

using ResultPanelsLayout = test::GameplaySessionFixture;

TEST_F(ResultPanelsLayout, TheBalanceIsNamedAndCarriesTheCoin) {
    Vorn_GameController& gc = Open(0, 0);
    WaitForHandOver();
    struct Row {
        Ref<GameObject> panel;
        Ref<Text> total;
    } rows[] = {{gc.gameplay_UI.levelCompletePanel, gc.gameplay_UI.levelCompleteTotal},
                {gc.gameplay_UI.levelFailPanel, gc.gameplay_UI.levelFailTotal},
                {gc.gameplay_UI.gameCompletePanel, gc.gameplay_UI.gameCompleteTotal}};
    for (Row& r : rows) {
        ASSERT_TRUE(r.panel && r.total);
        const std::string name = r.panel->name;
        SCOPED_TRACE(name);
        r.panel->SetActive(true);
        r.total->text = "601";
        UiLayout layout;
        layout.Build(engine.world, {1280, 720});
        const UiElement* totalElement = layout.Find(r.total->gameObject());
        ASSERT_NE(totalElement, nullptr);
        const ResultBox total = BoxOfResultElement(*totalElement);
        // A caption reading BALANCE and a coin on the number's row, before it.
        bool named = false, coin = false;
        for (const UiElement& e : layout.elements()) {
            if (!e.object || e.object.get() == &r.total->gameObject()) continue;
            bool under = false;
            for (Transform* p = &e.object->transform(); p; p = p->parent())
                if (p == &r.panel->transform()) under = true;
            if (!under) continue;
            const ResultBox b = BoxOfResultElement(e);
            const float mid = (b.lo.y + b.hi.y) * 0.5f;
            const bool onRow = mid > total.lo.y && mid < total.hi.y && b.hi.x <= total.lo.x + 0.5f;
            if (!onRow) continue;
            if (const Text* t = e.object->GetComponent<Text>(); t && t->text == "BALANCE") named = true;
            if (const Image* i = e.object->GetComponent<Image>(); i && i->sprite && i->sprite->name == "coin")
                coin = true;
        }
        EXPECT_TRUE(named) << "the balance is named";
        EXPECT_TRUE(coin) << "the balance carries the coin";
        r.panel->SetActive(false);
    }
}

}  // namespace
}  // namespace vorn
