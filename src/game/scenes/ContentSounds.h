#pragma once
// Sound clips named in content/sounds/sounds.json ({"name": {"path": ..., "length": ...}}), for
// the scene builders. The list is read when a builder first asks and kept for the run.
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace vorn::ContentSounds {

// The clip named `name`; empty, with an error line, when the list does not have it.
std::shared_ptr<AudioClip> Clip(std::string_view name);

}  // namespace vorn::ContentSounds
