/*
 * Runs the consent dialog as timed routines that end in one load of the scene named by
 * SplashScreen. Start launches ShowDialog, which either shows the dialog or takes the No path. Yes
 * and Decline share leaving_, so the first of them to set it is the one that loads the scene.
 */
#include "game/screens/Vorn_ConsentScript.h"

#include "engine/device/Device.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/storage/KeyValueStore.h"
#include "game/screens/StoreLinks.h"

namespace vorn {

void Vorn_ConsentScript::Start() { StartRoutine(ShowDialog(), "ShowDialog"); }

Routine Vorn_ConsentScript::ShowDialog() {
    co_await WaitRealSeconds(kShowDelay);
    const auto& children = transform().children();
    dialog = children.empty() ? nullptr : &children.front()->gameObject();
    if (PlayerPrefs::GetInt(kConsentKey, 0) != 0) {
        // Stored consent borrows the No path for its wait alone; nothing is written, so the stored
        // value stays.
        No();
    } else if (dialog) {
        dialog->SetActive(true);
    }
}

void Vorn_ConsentScript::Yes() {
    if (leaving_) return;
    leaving_ = true;
    PlayerPrefs::SetInt(kConsentKey, 1);
    if (dialog) dialog->SetActive(false);
    SceneManager::LoadScene(SplashScreen);
}

void Vorn_ConsentScript::No() {
    // A second tap during the wait must not start another countdown.
    if (leaving_ || declining_.IsRunning()) return;
    declining_ = StartRoutine(Decline(), "No");
}

Routine Vorn_ConsentScript::Decline() {
    co_await WaitRealSeconds(kDeclineDelay);
    // Yes may have been pressed during the wait and has then asked for the scene already.
    if (leaving_) co_return;
    leaving_ = true;
    if (dialog) dialog->SetActive(false);
    SceneManager::LoadScene(SplashScreen);
}

void Vorn_ConsentScript::openPrivacyPolicy() { StoreLinks::Open(PrivacyPolicyLink, "openPrivacyPolicy"); }
void Vorn_ConsentScript::openTermPolicy() { StoreLinks::Open(TermConditionsLink, "openTermPolicy"); }

}  // namespace vorn
