#pragma once
// Step-by-step tutorial messages in a message panel: the first shows at once; each further one
// shows 3 s (scaled) after the player has acted on the one before. ShowInstruction is bound to the
// player actions that complete a message.
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "engine/routines/Routine.h"

namespace vorn {

class GameTutorial final : public Behaviour {
public:
    static constexpr double kNextMessageDelay = 3;  // scaled seconds

    std::vector<Ref<GameObject>> Instruction;  // one object per message, in order
    Ref<GameObject> MsgPanel;
    bool nextMsg = false;  // a message is waiting to be acknowledged
    int x = 0;  // messages shown so far

    void Start() override;
    // count: the number, from 1, of the message the player has just completed. Ignored unless that
    // message is the one waiting.
    void ShowInstruction(int count);

private:
    Routine ShowNextMsg(int shown);
    void SetMessageActive(int index, bool active);
};

}  // namespace vorn
