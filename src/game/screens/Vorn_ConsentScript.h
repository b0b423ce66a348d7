#pragma once
// The consent screen: asks once for agreement to the privacy policy and the terms, then opens the
// splash scene.
//
// On a first start the dialog (the first child of this behaviour's object) is shown 0.5 s (real
// time) after the first frame. "Yes" stores 1 under "IsFirsttime" and opens the splash scene at
// once; "No" stores nothing and opens it 2 s later, so the dialog comes back on the next start. A
// player who agreed before never sees the dialog: the screen passes on 2.5 s after it starts.
#include <string>

#include "engine/objects/Behaviour.h"
#include "engine/objects/GameObject.h"

namespace vorn {

class Vorn_ConsentScript final : public Behaviour {
public:
    static constexpr const char* kConsentKey = "IsFirsttime";  // non-zero: consent was given
    static constexpr double kShowDelay = 0.5;
    static constexpr double kDeclineDelay = 2.0;

    std::string PrivacyPolicyLink;
    std::string TermConditionsLink;
    std::string SplashScreen = "SplashScreen";  // the scene opened afterwards
    Ref<GameObject> dialog;  // taken at start: the first child of this object

    void Yes();
    void No();
    void openPrivacyPolicy();
    void openTermPolicy();

    void Start() override;

private:
    Routine ShowDialog();
    Routine Decline();
    bool leaving_ = false;  // Yes chose: one scene change is enough
    RoutineHandle declining_;
};

}  // namespace vorn
