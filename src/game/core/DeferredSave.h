#pragma once
// How a screen asks for its changes to SaveData to be written: it starts its own delaySave routine,
//   StartRoutine(DeferredSave::delaySave(), "delaySave");
// which waits 0.2 s of real time (a pause does not hold it) and then writes the whole record.
// Screens never save directly. Each change starts its own routine, so several changes in a row
// give several writes, each of the state at its moment, the last one winning.
#include "engine/routines/Routine.h"

namespace vorn {

class DeferredSave {
public:
    static constexpr double kDelay = 0.2;
    static Routine delaySave();
};

}  // namespace vorn
