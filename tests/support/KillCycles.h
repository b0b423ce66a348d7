#pragma once
// How many kills a kill harness runs: VORN_KILL_CYCLES when set (scripts/soak sets many more),
// else the test's own number.
#include <cstdlib>

namespace vorn::test {

inline int KillCycles(int byDefault) {
    const char* env = std::getenv("VORN_KILL_CYCLES");
    int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : byDefault;
}

}  // namespace vorn::test
