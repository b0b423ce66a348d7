/*
 * Turns each judged flight into points through the scorer, then puts the result on the pop-up, the
 * sound, the rumble and the HUD score. The scorer is built from the rules in Awake, so rules set
 * later don't reach it. The result step reads the same scorer's running totals, and coinsPaid_
 * remembers how much of them was already handed over.
 */
#include "game/gameplay/StuntBoard.h"

#include "engine/log/JoinText.h"
#include "engine/log/Log.h"
#include "game/core/LevelRecords.h"
#include "game/core/LogEvents.h"
#include "game/core/SaveData.h"
#include "game/gameplay/GameRumble.h"

namespace vorn {

void StuntBoard::Awake() {
    scorer_ = StuntScorer(rules);
    if (stuntPopup) stuntPopup->SetActive(false);
    WriteScore();
}

void StuntBoard::WriteScore() {
    if (stuntScore) stuntScore->text = JoinText({"STUNTS ", std::to_string(scorer_.total())});
}

std::string StuntBoard::Tally() const {
    return JoinText({"STUNTS ", std::to_string(scorer_.total()), "  +", std::to_string(scorer_.coins()), " COINS"});
}

void StuntBoard::OnStunt(const StuntFlight& flight) {
    lastAward_ = scorer_.Score(flight);
    const StuntAward& a = lastAward_;
    if (stuntName) stuntName->text = a.landing == StuntLanding::Crashed ? "CRASHED" : a.name;
    if (stuntPoints)
        stuntPoints->text = a.landing == StuntLanding::Crashed ? "STUNT LOST"
            : a.landing == StuntLanding::Rough ? JoinText({"+", std::to_string(a.points), " ROUGH LANDING"})
                                               : JoinText({"+", std::to_string(a.points)});
    if (stuntPopup) stuntPopup->SetActive(true);
    const Ref<AudioSource>& sound = a.landing == StuntLanding::Crashed ? stuntLostSFX : stuntSFX;
    if (AudioSource* s = sound.get(); s && s->isActiveAndEnabled()) s->Play();
    if (a.landing == StuntLanding::Crashed)
        GameRumble::Play(RumbleCue::Crash);
    else if (a.landing == StuntLanding::Rough)
        GameRumble::Play(RumbleCue::HardLanding);
    WriteScore();
    // The earlier timer has to go first, or it would hide this pop-up too soon: with popupSeconds
    // at 2, a stunt 1.5 s after the last would show for only 0.5 s.
    StopRoutine(hide_);
    hide_ = StartRoutine(HidePopup(), "HideStuntPopup");
}

Routine StuntBoard::HidePopup() {
    co_await WaitSeconds(popupSeconds);
    if (stuntPopup) stuntPopup->SetActive(false);
}

int StuntBoard::PayAtResult(int mode, int level) {
    // The scorer's coins are a running total, so only the difference is due: 24 banked with 10
    // paid gives 14, and a repeat call with nothing new pays 0.
    int owed = scorer_.coins() - coinsPaid_;
    if (owed > 0) {
        SaveData::Instance().AddCoins(owed);
        coinsPaid_ += owed;
    }
    std::string tally = Tally();
    for (const Ref<Text>* t : {&levelCompleteStunts, &gameCompleteStunts, &levelFailedStunts})
        if (*t) (*t)->text = tally;
    if (LevelRecords::Instance().OfferStuntScore(mode, level, scorer_.total()))
        Log::info(JoinText(
            {"New best stunt score ", std::to_string(scorer_.total()), " on level ", std::to_string(level + 1)}));
    LogEvents::Instance().Event("stunt_score", "stunt_score", std::to_string(scorer_.total()));
    return owed > 0 ? owed : 0;
}

}  // namespace vorn
