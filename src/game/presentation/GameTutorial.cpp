/*
 * Leads the player through the messages in order. The pair nextMsg and x is the gate: Start opens
 * it for message 1, ShowInstruction closes it when the awaited message is completed, and
 * ShowNextMsg opens it again after the pause.
 */
#include "game/presentation/GameTutorial.h"

#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace vorn {

void GameTutorial::SetMessageActive(int index, bool active) {
    if (index < 0 || index >= static_cast<int>(Instruction.size())) return;
    if (GameObject* message = Instruction[static_cast<std::size_t>(index)].get()) message->SetActive(active);
}

void GameTutorial::Start() {
    if (Instruction.empty()) {
        Log::warning("GameTutorial: no tutorial messages to show");
        return;
    }
    if (MsgPanel) MsgPanel->SetActive(true);
    SetMessageActive(0, true);
    nextMsg = true;
    x = 1;
}

void GameTutorial::ShowInstruction(int count) {
    // Repeated or early actions stop here, so one message cannot start two routines.
    if (!nextMsg || x != count) return;
    x = count + 1;
    // The pause that follows is in scaled time and would never end at a time scale of 0.
    Time::SetTimeScale(1);
    if (MsgPanel) MsgPanel->SetActive(false);
    SetMessageActive(count - 1, false);
    nextMsg = false;
    StartRoutine(ShowNextMsg(count), "ShowNextMsg");
}

Routine GameTutorial::ShowNextMsg(int shown) {
    co_await WaitSeconds(kNextMessageDelay);
    // The last message completed: the tutorial is over and the panel stays hidden.
    if (shown >= static_cast<int>(Instruction.size())) co_return;
    if (MsgPanel) MsgPanel->SetActive(true);
    // Messages count from 1 but indices from 0, so the number just completed is the index of the
    // next one.
    SetMessageActive(shown, true);
    nextMsg = true;
}

}  // namespace vorn
