// Level cards show the best medal won in the shown mode: a badge whose shape and letter tell the
// medal as well as its colour; none on a card without one or a locked card.
#include <gtest/gtest.h>

#include "engine/scenes/SceneLoader.h"
#include "game/core/GameManager.h"
#include "game/core/LevelRecords.h"
#include "game/core/SaveData.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/Vorn_LevelSelection.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

class LevelCardMedals : public test::GameFixture {
protected:
    Vorn_LevelSelection& OpenSelection() {
        RegisterGameScenes(engine);
        GameManager::Instance().Initialized = true;
        SaveData::Instance().GTLevelsUnlocked = 4;
        SaveData::Instance().MegaLevelsUnlocked = 2;
        SceneManager::LoadScene("MyLevelSelection");
        Frames(2);
        auto* screen = FindObjectOfType<Vorn_LevelSelection>();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    // The badge's shape and letter, or "" when it is hidden.
    static std::string Badge(const Vorn_LevelSelection& screen, int i) {
        const LevelCard& card = *screen.levelCards[static_cast<std::size_t>(i)];
        if (!card.medalIcon->gameObject().activeInHierarchy()) return "";
        EXPECT_TRUE(card.medalLetter->gameObject().activeInHierarchy());
        return card.medalIcon->sprite->name + " " + card.medalLetter->text;
    }
};

TEST_F(LevelCardMedals, OpenCardsShowTheModesBestMedal) {
    LevelRecords& records = LevelRecords::Instance();
    records.OfferMedal(0, 0, Medal::Bronze);
    records.OfferMedal(0, 1, Medal::Silver);
    records.OfferMedal(0, 2, Medal::Gold);
    records.OfferMedal(0, 2, Medal::Author);
    records.OfferMedal(0, 6, Medal::Gold);  // a locked card keeps it hidden
    records.OfferMedal(1, 0, Medal::Gold);
    Vorn_LevelSelection& screen = OpenSelection();
    screen.SelectMode(0);
    EXPECT_EQ(Badge(screen, 0), "ring B");
    EXPECT_EQ(Badge(screen, 1), "circle S");
    EXPECT_EQ(Badge(screen, 2), "bolt A");
    EXPECT_EQ(Badge(screen, 3), "");
    EXPECT_EQ(Badge(screen, 6), "");
    const LevelCard& author = *screen.levelCards[2];
    EXPECT_EQ(author.medalIcon->color, Medals::Colour(Medal::Author));
    EXPECT_NE(Medals::Colour(Medal::Author), Medals::Colour(Medal::Bronze));
    screen.SelectMode(1);
    EXPECT_EQ(Badge(screen, 0), "star G");
    EXPECT_EQ(Badge(screen, 1), "");
    EXPECT_EQ(Badge(screen, 2), "");
}

}  // namespace
}  // namespace vorn
