/*
 * Turns a cue into one fixed rumble call, reading the vibration setting each time so that a change
 * applies from the next cue.
 */
#include "game/gameplay/GameRumble.h"

#include "engine/Engine.h"
#include "game/core/SaveData.h"

namespace vorn {

void GameRumble::Play(RumbleCue cue) {
    if (!SaveData::Instance().isVibration) return;
    const Input& input = Engine::Current().input;
    switch (cue) {
        case RumbleCue::Crash: input.Rumble(1.0f, 0.8f, 450); break;
        case RumbleCue::HardLanding: input.Rumble(0.7f, 0.3f, 180); break;
        case RumbleCue::Nitro: input.Rumble(0.2f, 0.6f, 250); break;
    }
}

}  // namespace vorn
