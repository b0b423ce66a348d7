#pragma once
// The mix groups. Every play belongs to one: its source's group (plays at a point are effects).
// A group's level is its designer gain (the balance of the mix) times the player's volume for it
// (the music and sound settings switch groups off and on); the master gain sits over all of them.
#include <array>
#include <optional>
#include <string_view>

namespace vorn {

enum class AudioGroup { Music, Engine, Effects, UI, Voice };

inline constexpr std::array<AudioGroup, 5> kAudioGroups = {AudioGroup::Music, AudioGroup::Engine, AudioGroup::Effects,
                                                           AudioGroup::UI, AudioGroup::Voice};

constexpr std::size_t GroupIndex(AudioGroup g) { return static_cast<std::size_t>(g); }

std::string_view ToString(AudioGroup group);  // "music", "engine", "effects", "ui", "voice"
std::optional<AudioGroup> AudioGroupNamed(std::string_view name);

}  // namespace vorn
