#pragma once
// Level selection: pick a mode, a level card and a sky; the choice goes into GameManager and the
// mode's gameplay scene is loaded. Cards show locked, available or cleared from the mode's saved
// counter; special levels are bought with coins.
//
// A bought special level is an extra level of every mode beyond its normal ones: the playable
// count of a mode is its designer count plus SaveData.EventsUnlocked (at most the number of special
// levels), so the purchase opens the next card after the normal ones, playable at once whatever the
// mode's counter. Special levels are bought in order, which is what the single saved count can
// hold: only the next one can be bought.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/ui/Sprite.h"
#include "game/ads/PlaceholderName.h"
#include "game/core/Medals.h"
#include "game/core/Scenes.h"
#include "game/screens/LevelCard.h"
#include "game/screens/LevelSelectionUI.h"
#include "game/screens/LevelSelection_Sounds.h"
#include "game/screens/NormalLevelProperties.h"
#include "game/screens/SkyInfo.h"
#include "game/screens/SpecialLevelProperties.h"

namespace vorn {

class GameManager;
class SaveData;

class Vorn_LevelSelection final : public Behaviour {
public:
    static constexpr int kFrameRate = 60;

    LevelSelection_Sounds soundProps;
    LevelSelectionUI levelSelectionUI;
    std::vector<NormalLevelProperties> normalLevelProps;
    std::vector<SpecialLevelProperties> specialLevelProps;
    int gtPlayableLevels = 0, megaPlayableLevels = 0, imposiblePlayableLevels = 0, multiPlayableLevels = 0;
    std::shared_ptr<Sprite> lockedSprite, clearedSprite, availableSprite;
    std::shared_ptr<Sprite> lockedPictureSprite;  // a locked card's face under a picture (its lock is on it)
    std::array<std::shared_ptr<Sprite>, 5> medalSprites;  // the cards' medal badges, by Medal (none unused)
    std::shared_ptr<Sprite> pipSprite, emptyPipSprite;  // the difficulty pips, filled and not
    // What each card of a mode shows of its level, by mode and card; a card past the end, or
    // without a picture or a rating, shows without them.
    struct CardLook {
        std::shared_ptr<Sprite> picture;
        std::optional<double> difficulty;
    };
    std::array<std::vector<CardLook>, 4> cardLooks;
    Ref<GameObject> levelsContent;
    glm::vec4 lockedColor{0.5f, 0.5f, 0.5f, 1}, clearedColor{0.3f, 0.9f, 0.3f, 1}, availableColor{1, 0.8f, 0.1f, 1};
    Ref<GameObject> iconAd1;
    Scenes PreviousScene = Scenes::MyPlayerSelection;
    PlaceholderName SequenceID = PlaceholderName::LevelSelection;

    int selectedLevel = 0;
    int lockedLevelIndex = 0;
    int unlockedLevels = 1;
    int playableLevels = 0;
    // The picked mode's normal levels and the cards it shows (normal and special); 0 before a mode.
    int normalLevels = 0;
    int shownLevels = 0;
    std::vector<Ref<SkyInfo>> skyInfo;
    std::vector<Ref<LevelCard>> levelCards;
    GameManager* _gamemanager = nullptr;
    std::shared_ptr<SaveData> _savedata;

    void Start() override;

    void SelectMode(int indexValue);
    void SelectSky(int skyIndex);
    void PlayLevel();
    void BackBtn();
    // Back one step, for the back button and the back key alike: a pop-up closes, the level grid
    // goes back to the modes, the modes back to vehicle selection.
    void StepBack();
    void NormalLevels();
    void SpecialEvents();
    void UnlockBtn(int levelIndex);
    void PurchaseWithCoins();
    void CancleBtn();
    void UpdateStatus();
    void SetColors(int selectedIndex);
    void PromoBtn();
    void ShowAds(PlaceholderName id);

    void CheckLevelStatus();
    void CheckSkyStatus();
    // The gameplay scene of a mode; empty for a value outside 0..3.
    static std::optional<Scenes> ModeScene(int mode);
    // A card's number: "01".."09", then plain.
    static std::string LevelNumber(int n);

private:
    void SetupSkies();
    void SetupLevels();
    void LevelSelectionSettings();
    void WriteCoins();
    void RefreshSpecialButtons();
    int SpecialBought() const;
    bool CardOpen(int i) const;
    void ShowMedal(LevelCard& card, Medal medal) const;
    void ShowLook(LevelCard& card, int i, bool open) const;
    Routine delaySave();
    Routine LoadScene(std::string loadScene);
};

}  // namespace vorn
