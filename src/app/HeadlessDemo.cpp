/*
 * Plays one level from the first screen to its result and back to the main menu, pressing buttons
 * by script and reporting progress as text. Run picks the opening script from the saved consent,
 * Script feeds it to the runner line by line, and Drive then steps the app's frames itself while
 * an autopilot steers. The order matters: Drive looks for the game controller of the level that
 * the opening script has just entered. The outcome of the drive becomes the exit code.
 */
#include "app/HeadlessDemo.h"

#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "app/App.h"
#include "app/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/RacingLine.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/screens/Vorn_ConsentScript.h"

namespace vorn {

namespace {
// A first-time player agrees to the consent dialog once it shows; for a returning player the
// consent screen passes on by itself after 2.5 s. The splash then opens the main menu, and the
// demo walks the menus into the GT mode's first level, claiming the daily reward on a first start.
const char* kFirstStart = R"(# headless demo, first start
wait 1
click Yes
wait 4
click ClaimReward
click HideRewardPanel
click PlayBtn
wait 1.5
click PlayLevel
wait 1.5
click SelectMode_0
click LevelCard_0
click SelectSky_0
wait 1.5
)";
const char* kReturning = R"(# headless demo, returning player
wait 6
click PlayBtn
wait 1.5
click PlayLevel
wait 1.5
click SelectMode_0
click LevelCard_0
click SelectSky_0
wait 1.5
)";
// From the level's result back to the main menu: the gameplay scene returns to level selection.
const char* kBackToTheMenu = R"(# headless demo, back to the main menu
wait 1.5
click BackBtn
wait 1.5
click BackBtn
wait 0.5
state
)";

// The active button named `name` under `parent`, if any.
Button* ButtonUnder(GameObject* parent, const std::string& name) {
    // Callers pass panels straight from their references, so a null parent simply means no button.
    // Hidden or disabled buttons are passed over too, which lets Drive ask on every frame and
    // click only once a press is possible.
    if (!parent) return nullptr;
    for (Button* b : parent->GetComponentsInChildren<Button>())
        if (b->gameObject().name == name && b->isActiveAndEnabled() && b->interactable) return b;
    return nullptr;
}
}  // namespace

// Stops at the first line the runner refuses. Line numbers start again at 1 for each script.
bool HeadlessDemo::Script(const char* lines) {
    std::istringstream in(lines);
    int number = 0;
    for (std::string line; std::getline(in, line);)
        if (!runner_.RunLine(line, ++number)) return false;
    return true;
}

// True only when a result panel other than the fail panel comes up; a lost level, a quit request,
// the time limit and a missing vehicle all give false.
bool HeadlessDemo::Drive() {
    auto* gc = FindObjectOfType<Vorn_GameController>();
    // The car may appear some frames after the scene does. 120 frames of 1/60 s allow it two
    // seconds, and the wait ends early once it is there.
    for (int i = 0; i < 120 && gc && !gc->activeCar; ++i) app_.Frame();
    if (!gc || !gc->activeCar) {
        err_ << "demo: no level with a vehicle to drive\n";
        return false;
    }
    Gameplay_UI& ui = gc->gameplay_UI;
    if (Button* go = ButtonUnder(ui.instructionPanel.get(), "StartPlaying")) go->Click();
    auto* pilot = gc->activeCar->AddComponent<Autopilot>();
    // The loop tests this reference before reading the pilot, so the raw pointer is not used once
    // frames have run.
    Ref<Autopilot> pilotRef(pilot);
    out_ << "demo: the autopilot drives level " << gc->currentLevel + 1 << std::endl;

    // Drive to the finish, past the offers, to the result panel.
    Engine& engine = app_.engine();
    double began = engine.time.UnscaledTime(), nextLine = began + kProgressEvery;
    bool finishSeen = false, handedOver = false;
    while (engine.time.UnscaledTime() - began < kDriveLimit && !app_.quitRequested()) {
        app_.Frame();
        double now = engine.time.UnscaledTime();
        if (pilotRef && gc->activeCar && now >= nextLine) {
            // Advances from the planned time, not from `now`, so late frames do not add up: with
            // an interval of 5 s, a line printed at 5.01 is still followed by one due at 10.
            nextLine += kProgressEvery;
            auto* vc = gc->activeCar->GetComponent<VehicleController>();
            std::size_t points = pilotRef->line ? pilotRef->line->points.size() : 0;
            // The last index counts as 100%: with 201 points, index 50 gives 25%. Fewer than two
            // points would leave nothing to divide by, so that case reports 0.
            int percent = points > 1
                ? static_cast<int>(std::lround(100.0 * pilotRef->index / static_cast<double>(points - 1)))
                : 0;
            out_ << "demo: " << std::fixed << std::setprecision(0) << now - began << " s, " << (vc ? vc->speed() : 0.0f)
                 << " km/h, " << percent << "% of the track, deaths " << gc->deadCount << std::endl;
        }
        // Latched by `handedOver`, so the moment the player's controls first become active is
        // reported once.
        if (!handedOver && gc->activeCar)
            if (auto* vc = gc->activeCar->GetComponent<VehicleController>(); vc && vc->canControl) {
                handedOver = true;
                out_ << "demo: the intro hands over after " << std::fixed << std::setprecision(1) << now - began << " s"
                     << std::endl;
            }
        if (!finishSeen && GameManager::Instance().isFinished && GameManager::Instance().playerRank >= 1) {
            finishSeen = true;
            out_ << "demo: crossed the finish in " << std::fixed << std::setprecision(1) << now - began << " s"
                 << std::endl;
        }
        // These three turn down or close whatever stands between the finish and the result panel.
        // They are tried every frame because each panel may come up at a different moment, or not
        // at all.
        if (Button* skip = ButtonUnder(gc->CountdownForRewardedInterAd.get(), "SkipDoubleReward")) skip->Click();
        if (Button* close = ButtonUnder(gc->rewardedInterSuccessPopUp.get(), "CloseSuccessPanel")) close->Click();
        if (Button* no = ButtonUnder(ui.revivePanel.get(), "ShowFinalPanels")) no->Click();
        // Pointers to the references themselves, so that the comparison below can tell by address
        // which panel it was.
        for (const Ref<GameObject>* panel : {&ui.levelCompletePanel, &ui.gameCompletePanel, &ui.levelFailPanel}) {
            Button* menu = ButtonUnder(panel->get(), "MainMenu");
            if (!menu) continue;
            bool won = panel != &ui.levelFailPanel;
            out_ << "demo: " << (*panel)->name << ", " << SaveData::Instance().Coins << " coins" << std::endl;
            // The outcome and the coins are taken before this click, as it starts leaving the
            // level.
            menu->Click();
            return won;
        }
    }
    err_ << "demo: no result after " << kDriveLimit << " s of driving\n";
    return false;
}

int HeadlessDemo::Run() {
    runner_.announceScenes = true;
    // Read before any script runs, because it decides which one fits; a key that was never saved
    // counts as 0, a first start.
    bool consented = app_.engine().prefs.GetInt(Vorn_ConsentScript::kConsentKey, 0) != 0;
    if (!Script(consented ? kReturning : kFirstStart)) return 1;
    // Kept rather than returned at once: a lost level still walks back to the menu and prints its
    // state before the run ends with 1.
    bool won = Drive();
    if (!Script(kBackToTheMenu)) return 1;
    out_ << "demo: " << (won ? "done" : "the level was not won") << std::endl;
    return won ? 0 : 1;
}

}  // namespace vorn
