#pragma once
// Runs game code (listeners, timeline actions) so that an exception it throws becomes an error line
// in the running engine's log instead of unwinding into the engine or the caller.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/log/Log.h"

namespace vorn {

// Returns false when fn threw.
template <class Fn>
bool Guarded(std::string_view what, Fn&& fn) noexcept {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const std::exception& e) {
        try {
            Log::error(std::string(what) + " failed: " + e.what());
        } catch (...) {}
    } catch (...) {
        try {
            Log::error(std::string(what) + " failed");
        } catch (...) {}
    }
    return false;
}

}  // namespace vorn
