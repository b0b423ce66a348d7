#pragma once
// The ad manager's fixture for gameplay scenes: fresh session records for each test (a game that
// has started), the ad manager started on request, and the panels and labels a controller is
// given.
#include <functional>
#include <memory>

#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "support/AdsManagerFixture.h"

namespace vorn::test {

class GameplayAdsFixture : public AdsManagerFixture {
protected:
    void SetUp() override {
        GameManager::instance = std::make_unique<GameManager>();
        SaveData::instance = std::make_shared<SaveData>();
        GameManager::Instance().Initialized = true;
    }
    void TearDown() override {
        AdsManagerFixture::TearDown();
        GameManager::instance.reset();
        SaveData::instance.reset();
    }
    // The ad manager started and settled, with no app-open ad over the level; `tweak` sets the
    // simulated networks up first.
    void StartAds(int memoryMb, const std::function<void()>& tweak = {}) {
        sim().primary[AdFormat::AppOpen].fill = 0;
        if (tweak) tweak();
        Create(memoryMb);
        RunStartUp();
        Advance(1);
    }
    Ref<GameObject> Panel(const char* name) {
        GameObject& g = GameObject::Create(name);
        g.SetActive(false);
        return &g;
    }
    Ref<Text> Label(const char* name) { return GameObject::Create(name).AddComponent<Text>(); }
};

}  // namespace vorn::test
