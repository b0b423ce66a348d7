#pragma once
// What a menu screen (main menu, vehicle selection, level selection) does on its first frame,
// before its own set-up. The splash screen and the gameplay controller do their own start.
namespace vorn {

class GameManager;

class ScreenStart {
public:
    // Time scale 1 and the audio un-paused; with clearRunFlags (main menu and vehicle selection)
    // stopPlaying, showStats and isFinished cleared; and the save loaded when this process has not
    // loaded it yet. Returns the session record for the screen to keep.
    static GameManager& Begin(bool clearRunFlags);

    // When the game was started in this scene rather than through the splash screen: loads the
    // save file into SaveData and sets GameManager.Initialized, as the gameplay controller does.
    // Returns whether it loaded.
    static bool LoadSaveIfNotInitialized();
};

}  // namespace vorn
