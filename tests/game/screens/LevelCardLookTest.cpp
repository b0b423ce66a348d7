// Level cards show their level's picture and difficulty in the shown mode: open cards the picture
// as it is, locked ones dimmed under a lock; the difficulty as a word, a number and as many filled
// pips as its tier. A missing picture or an unreadable level leaves the card without them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "engine/scenes/SceneLoader.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/Vorn_LevelSelection.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

class LevelCardLooks : public test::GameFixture {
protected:
    void TearDown() override {
        unsetenv("VORN_STUNTS_CONTENT_DIR");
        test::GameFixture::TearDown();
    }
    Vorn_LevelSelection& OpenSelection() {
        RegisterGameScenes(engine);
        GameManager::Instance().Initialized = true;
        SaveData::Instance().GTLevelsUnlocked = 4;
        SceneManager::LoadScene("MyLevelSelection");
        Frames(2);
        auto* screen = FindObjectOfType<Vorn_LevelSelection>();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    static const LevelCard& Card(const Vorn_LevelSelection& screen, int i) {
        return *screen.levelCards[static_cast<std::size_t>(i)];
    }
    static bool Shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
    // The picture file the card shows, as "<mode>/cards/<file>"; "" for none.
    static std::string PictureOf(const LevelCard& card) {
        if (!card.rendererImage->gameObject().activeInHierarchy() || !card.rendererImage->sprite) return "";
        fs::path p(card.rendererImage->sprite->path);
        return (p.parent_path().parent_path().filename() / p.parent_path().filename() / p.filename()).string();
    }
    static double Rating(const LevelCard& card) {
        const std::string& text = card.levelDifficulty->text;
        return std::stod(text.substr(text.find(' ')));
    }
    static int FilledPips(const LevelCard& card) {
        int filled = 0;
        Transform& pips = card.difficultyPips->transform();
        for (int k = 0; k < pips.childCount(); ++k)
            if (auto* pip = pips.GetChild(k)->gameObject().GetComponent<Image>())
                filled += pip->sprite && pip->sprite->name == "circle";
        return filled;
    }
};

TEST_F(LevelCardLooks, OpenAndLockedCardsShowTheirLevelsPictureAndDifficulty) {
    Vorn_LevelSelection& screen = OpenSelection();
    screen.SelectMode(0);
    const std::map<std::string, int> tierPips = {
        {"EASY", 1}, {"MEDIUM", 2}, {"HARD", 3}, {"EXPERT", 4}, {"EXTREME", 5}};
    const std::regex label("(EASY|MEDIUM|HARD|EXPERT|EXTREME) [0-9]+\\.[0-9]");
    for (int i : {0, 3, 6, 14}) {
        const LevelCard& card = Card(screen, i);
        SCOPED_TRACE("card " + std::to_string(i));
        EXPECT_EQ(PictureOf(card), "gt/cards/" + Vorn_LevelSelection::LevelNumber(i + 1) + ".png");
        std::smatch m;
        const std::string text = card.levelDifficulty->text;
        ASSERT_TRUE(std::regex_match(text, m, label)) << text;
        EXPECT_TRUE(Shown(card.difficultyPips));
        EXPECT_EQ(FilledPips(card), tierPips.at(m[1].str()));
        EXPECT_EQ(card.difficultyPips->transform().childCount(), 5);
        const bool open = i < 4;
        EXPECT_EQ(Shown(card.lockBadge), !open);
        EXPECT_EQ(card.rendererImage->color == glm::vec4(1), open) << "a locked level's picture is dimmed";
        if (!open) {
            EXPECT_EQ(card.backgroundImage->sprite, screen.lockedPictureSprite) << "one lock, on the picture";
        }
    }
    // Levels later in a mode are rated no easier than its first.
    EXPECT_LT(Rating(Card(screen, 0)), Rating(Card(screen, 14)));
    // The cards follow the mode shown.
    screen.SelectMode(3);
    EXPECT_EQ(PictureOf(Card(screen, 0)), "race/cards/01.png");
}

TEST_F(LevelCardLooks, AMissingPictureOrAnUnreadableLevelLeavesTheCardWithoutThem) {
    test::TempFolder copy;
    fs::path root = fs::path(copy.path()) / "content";
    fs::copy(fs::path(VORN_SOURCE_DIR) / "content", root, fs::copy_options::recursive);
    fs::remove(root / "levels/gt/cards/02.png");
    fs::remove(root / "levels/gt/cards/08.png");
    std::ofstream(root / "levels/gt/03.json") << "not a level";
    setenv("VORN_STUNTS_CONTENT_DIR", root.c_str(), 1);
    Vorn_LevelSelection& screen = OpenSelection();
    screen.SelectMode(0);
    // Open without a picture: the card as it was, its difficulty still there.
    EXPECT_EQ(PictureOf(Card(screen, 1)), "");
    EXPECT_FALSE(Card(screen, 1).levelDifficulty->text.empty());
    // Locked without a picture: the plain locked face with its own lock, no second one.
    EXPECT_EQ(PictureOf(Card(screen, 7)), "");
    EXPECT_FALSE(Shown(Card(screen, 7).lockBadge));
    EXPECT_EQ(Card(screen, 7).backgroundImage->sprite, screen.lockedSprite);
    // A level that cannot be read has no rating: no word, no pips.
    EXPECT_EQ(Card(screen, 2).levelDifficulty->text, "");
    EXPECT_FALSE(Shown(Card(screen, 2).difficultyPips));
    // The others are as they were.
    EXPECT_EQ(PictureOf(Card(screen, 0)), "gt/cards/01.png");
    EXPECT_FALSE(Card(screen, 3).levelDifficulty->text.empty());
}

}  // namespace
}  // namespace vorn
