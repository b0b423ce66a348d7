#pragma once
// The scene builder of MyLevelSelection: mode panel, level cards (normal levels plus one per
// special level), sky panel, special-level tab with its unlock panel, and the loading panel, from
// content/level_selection.json, for a 16:9 landscape window.
namespace vorn {

void BuildLevelSelectionScene();

}  // namespace vorn
