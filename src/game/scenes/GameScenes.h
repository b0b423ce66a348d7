#pragma once
namespace vorn {
class Engine;
// Adds every scene of the game's catalogue to the engine's build list.
void RegisterGameScenes(Engine& engine);
}  // namespace vorn
