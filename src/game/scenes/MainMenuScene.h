#pragma once
// The scene builder of MyMainMenu: the menu panel, settings, profile, help, exit and reset
// dialogs, the daily-reward window and the loading panel, laid out for a 16:9 landscape window.
namespace vorn {

void BuildMainMenuScene();

}  // namespace vorn
