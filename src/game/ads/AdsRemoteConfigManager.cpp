/*
 * Keeps the remote ad switches in step between memory, per-user storage and the remote
 * configuration service. Start launches StartUp, which subscribes and fetches, then reloads the
 * fields from storage; the answer to the fetch goes through ApplyConfig, which fills the fetched
 * fields and stores the whole set. Two tables tie bool fields to their storage keys, so fetching,
 * saving, loading and dumping are loops over a table. OnDestroy removes the listener, provided the
 * service subscribed to is still the installed one.
 */
#include "game/ads/AdsRemoteConfigManager.h"

#include "engine/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "services/remoteconfig/RemoteConfigService.h"

namespace vorn {

using M = AdsRemoteConfigManager;

// Saving, loading and ToJson walk this table, so a new switch needs an entry here or it is neither
// stored nor reported. The array size is part of the declared type and has to grow with it.
const std::array<M::Switch, 20> M::kSwitches = {{
    {&M::BannerShow, &M::_BannerShow},
    {&M::HideAllAds, &M::_HideAllAds},
    {&M::MainMenu, &M::_MainMenu},
    {&M::ModeSelection, &M::_ModeSelection},
    {&M::LevelSelection, &M::_LevelSelection},
    {&M::PlayerSelection, &M::_PlayerSelection},
    {&M::TrackSelection, &M::_TrackSelection},
    {&M::LoadingScreen1, &M::_LoadingScreen1},
    {&M::LoadingScreen2, &M::_LoadingScreen2},
    {&M::Gameplay, &M::_Gameplay},
    {&M::OnPause, &M::_OnPause},
    {&M::OnComplete, &M::_OnComplete},
    {&M::OnFailed, &M::_OnFailed},
    {&M::onReward, &M::_onReward},
    {&M::Native, &M::_Native},
    {&M::MidScene1, &M::_MidScene1},
    {&M::MidScene2, &M::_MidScene2},
    {&M::Adaptive, &M::_Adaptive},
    {&M::ApOpen, &M::_ApOpen},
    {&M::IsSecondaryAdPeriority, &M::_IsSecondaryAdPeriority},
}};

// Only the keys listed here are read from the service. A switch left out keeps its current value
// when a response arrives, yet is still written to storage with the rest.
const std::array<M::Switch, 16> M::kFetched = {{
    {&M::BannerShow, &M::_BannerShow},
    {&M::HideAllAds, &M::_HideAllAds},
    {&M::MainMenu, &M::_MainMenu},
    {&M::ModeSelection, &M::_ModeSelection},
    {&M::LevelSelection, &M::_LevelSelection},
    {&M::PlayerSelection, &M::_PlayerSelection},
    {&M::TrackSelection, &M::_TrackSelection},
    {&M::LoadingScreen1, &M::_LoadingScreen1},
    {&M::Gameplay, &M::_Gameplay},
    {&M::OnPause, &M::_OnPause},
    {&M::OnComplete, &M::_OnComplete},
    {&M::MidScene1, &M::_MidScene1},
    {&M::MidScene2, &M::_MidScene2},
    {&M::IsSecondaryAdPeriority, &M::_IsSecondaryAdPeriority},
    {&M::Adaptive, &M::_Adaptive},
    {&M::ApOpen, &M::_ApOpen},
}};

int M::StoredSwitch::Get() const { return PlayerPrefs::GetInt(key, defaultValue); }

void AdsRemoteConfigManager::Awake() {
    if (Instance && Instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void AdsRemoteConfigManager::Start() {
    // A duplicate is already on its way out.
    if (Instance.get() != this) return;
    StartRoutine(StartUp(), "AdsRemoteConfigStartUp");
}

void AdsRemoteConfigManager::OnDestroy() {
    // The service may have gone first (it uninstalls itself); then there is nothing to leave.
    if (subscribedTo_ && subscribedTo_ == RemoteConfigService::Current())
        subscribedTo_->fetchCompleted.RemoveListener(subscription_);
    subscribedTo_ = nullptr;
}

Routine AdsRemoteConfigManager::StartUp() {
    co_await WaitRealSeconds(kFetchDelay);
    InitilizeAndFetch();
    // An answer that arrives within this wait is not lost: ApplyConfig has already stored the
    // fetched switches, so the reload below reads the same values back.
    co_await WaitRealSeconds(kReloadDelay);
    UpdateAdsValuesToLastSaves();
}

void AdsRemoteConfigManager::InitilizeAndFetch() {
    RemoteConfigService* service = RemoteConfigService::Current();
    // The subscribedTo_ test keeps a repeated call from adding a second listener; the fetch itself
    // is still requested again.
    if (service && !subscribedTo_) {
        Ref<AdsRemoteConfigManager> self(this);
        subscription_ = service->fetchCompleted.AddListener([self](const ConfigResponse& response) {
            if (self) self->ApplyConfig(response);
        });
        subscribedTo_ = service;
    }
    FetchConfiguration();
}

void AdsRemoteConfigManager::FetchConfiguration() {
    if (RemoteConfigService* service = RemoteConfigService::Current())
        service->FetchConfigs(nlohmann::json::object(), nlohmann::json::object());
}

void AdsRemoteConfigManager::ApplyConfig(const ConfigResponse&) {
    RemoteConfigService* service = RemoteConfigService::Current();
    if (!service) return;
    // The response argument is not used: the values are read from the service itself, by storage
    // key.
    for (const Switch& s : kFetched) this->*s.field = service->GetBool(s.stored->key, false);
    UpdateAdsPrefValues();
}

void AdsRemoteConfigManager::UpdateAdsPrefValues() {
    std::vector<std::pair<std::string, int>> values;
    values.reserve(kSwitches.size());
    for (const Switch& s : kSwitches) values.emplace_back(std::string(s.stored->key), ConvertBoolToInt(this->*s.field));
    PlayerPrefs::SetInts(values);
}

void AdsRemoteConfigManager::UpdateAdsValuesToLastSaves() {
    for (const Switch& s : kSwitches) this->*s.field = ConvertIntToBool(s.stored->Get());
}

// Answers from the placement's own switch alone. HideAllAds has no part in it, so IsHideAd has to
// be asked separately.
bool AdsRemoteConfigManager::CanShowInterstitialAd(PlaceholderName placementID) const {
    switch (placementID) {
        case PlaceholderName::MainMenu: return MainMenu;
        case PlaceholderName::ModeSelection: return ModeSelection;
        case PlaceholderName::LevelSelection: return LevelSelection;
        case PlaceholderName::TrackSelection: return TrackSelection;
        case PlaceholderName::PlayerSelection: return PlayerSelection;
        case PlaceholderName::LoadingScreen1: return LoadingScreen1;
        case PlaceholderName::LoadingScreen2: return LoadingScreen2;
        case PlaceholderName::Gameplay: return Gameplay;
        case PlaceholderName::OnPause: return OnPause;
        case PlaceholderName::OnComplete: return OnComplete;
        case PlaceholderName::OnFailed: return OnFailed;
        case PlaceholderName::onReward: return onReward;
        case PlaceholderName::Native: return Native;
        case PlaceholderName::MidScene2: return MidScene2;
        case PlaceholderName::MidScene1: return MidScene1;
        case PlaceholderName::Adaptive: return Adaptive;
        case PlaceholderName::ApOpen: return ApOpen;
    }
    return true;  // a placement the switches do not know is not held back
}

// The ordered JSON type keeps insertion order, so the dump follows kSwitches.
nlohmann::ordered_json AdsRemoteConfigManager::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Switch& s : kSwitches) out[std::string(s.stored->key)] = this->*s.field;
    return out;
}

}  // namespace vorn
