#pragma once
// Vehicle selection: one vehicle at a time in the showroom, stat bars, browsing, buying with
// coins, and play (to level selection) with an owned vehicle. On opening it keeps the saved
// vehicle records in step with the scene's vehicles (SetInitialValues): missing records are added
// from the designer values, updateNow pushes a vehicle's name and stats into its record, and then
// the records (lock state above all) are copied back into the vehicles.
#include <memory>
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/ui/Sprite.h"
#include "game/ads/PlaceholderName.h"
#include "game/core/Scenes.h"
#include "game/screens/PlayerProperties.h"
#include "game/screens/PlayerSelectionUI.h"
#include "game/screens/PlayerSelection_Sounds.h"
#include "game/screens/PlayerStats.h"

namespace vorn {

class GameManager;
class MyAdsManager;
class SaveData;

class Vorn_PlayerSelection final : public Behaviour {
public:
    static constexpr float kStatSpeed = 3.0f;

    PlayerSelection_Sounds soundProps;
    PlayerSelectionUI uIElements;
    PlayerStats playerStats;
    std::vector<std::shared_ptr<Sprite>> playerAvatars;
    std::vector<PlayerProperties> playerProps;
    Scenes PreviousScene = Scenes::MyMainMenu;
    Scenes NextScene = Scenes::MyLevelSelection;
    PlaceholderName SequenceID = PlaceholderName::PlayerSelection;
    int playerCounter = 0;
    GameManager* _gamemanager = nullptr;
    MyAdsManager* _myadsmanager = nullptr;
    std::shared_ptr<SaveData> _savedata;

    void Start() override;
    void LateUpdate() override;

    void SelectVehicle(int vehicleIndex);
    void RightSeletionBtn();
    void LeftSelectionBtn();
    void ScrollSelect(int selectIndex);
    void BuyBtn();
    void BuyWithCoins();
    void CancelPopup();
    void PlayLevel();
    void BackBtn();

    void SetInitialValues();
    void GetPlayerInfo();
    // The coin label's text: the balance, or "000" at 0 or below.
    static std::string CoinsText(int coins);

private:
    Routine LoadScene();
    void WriteCoins();
    bool Valid(int index) const { return index >= 0 && index < static_cast<int>(playerProps.size()); }
};

}  // namespace vorn
