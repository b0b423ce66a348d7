#pragma once
// The stunts of one play in a gameplay scene: scores each stunt the player's StuntTracker reports,
// shows it as it lands (a pop-up with its name and points, its own HUD element, and a sound), keeps
// the running stunt score on the HUD, and at the result pays the stunts' coins, writes the tally on
// the result panels, keeps the level's best stunt score in the records file and sends
// "stunt_score".
//
// Coins are paid once: a result pays only what was banked since the last one (a revive by video
// after a failure plays on to a second result). The pop-up stays for popupSeconds of scaled time
// (a pause holds it).
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/objects/Behaviour.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"
#include "game/gameplay/StuntRules.h"
#include "game/gameplay/StuntScorer.h"

namespace vorn {

class StuntBoard final : public Behaviour {
public:
    // Designer-set.
    StuntRules rules;
    Ref<GameObject> stuntPopup;  // shown while a stunt's name is up
    Ref<Text> stuntName;  // "DOUBLE BACKFLIP + 1.5 s AIR ×2"
    Ref<Text> stuntPoints;  // "+1700", "+425 ROUGH LANDING", "STUNT LOST"
    Ref<Text> stuntScore;  // the running score on the HUD
    Ref<AudioSource> stuntSFX;  // a banked stunt
    Ref<AudioSource> stuntLostSFX;  // a crash
    Ref<Text> levelCompleteStunts, gameCompleteStunts, levelFailedStunts;  // the result panels' tally
    float popupSeconds = 2;

    void Awake() override;

    // A stunt the tracker judged.
    void OnStunt(const StuntFlight& flight);
    // The result of the play in mode and level: pays the coins not paid yet (through the save's
    // one coin-adding function), writes the tally, keeps the best score, sends "stunt_score".
    // The coins paid by this call.
    int PayAtResult(int mode, int level);

    const StuntScorer& scorer() const { return scorer_; }
    const StuntAward& lastAward() const { return lastAward_; }
    int coinsPaid() const { return coinsPaid_; }
    // "STUNTS 2450  +24 COINS".
    std::string Tally() const;

private:
    Routine HidePopup();
    void WriteScore();

    StuntScorer scorer_;
    StuntAward lastAward_;
    RoutineHandle hide_;
    int coinsPaid_ = 0;
};

}  // namespace vorn
