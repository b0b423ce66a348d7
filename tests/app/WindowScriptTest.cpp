// The game in a real window (on the display the tests run under), driven by --script as the
// headless game is: the script's clicks and expectations run against the drawn, sounding game,
// and what SDL sent to its audio device (the disk driver's file) is the menu heard.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/AudioLevels.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

class WindowScript : public ::testing::Test {
protected:
    int Run(const std::string& script, std::string* printed) {
        std::string path = folder / "script.txt";
        std::ofstream(path) << script;
        int status = 0;
        *printed = test::RunCommand("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + Output() +
                                        " " + std::string(VORN_BINARY) + " --data-dir " + data.path() +
                                        " --window --start-scene MyMainMenu --script " + path,
                                    status);
        return status;
    }
    std::string Output() const { return folder / "audio.raw"; }
    // The device's samples: float stereo at 44.1 kHz, as the mixer opens it.
    std::vector<float> Heard() const {
        std::ifstream in(Output(), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        return samples;
    }
    test::TempFolder folder, data;
};

TEST_F(WindowScript, AScriptDrivesTheWindowAndItsSound) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display for a window (DISPLAY is not set)";
    std::string out;
    int status =
        Run("wait 1.5\nexpect scene MyMainMenu\nclick ShowSettingsPanel\nexpect texts.settingsTitle "
            "SETTINGS\nstate\nquit\n",
            &out);
    if (out.find("no window") != std::string::npos) GTEST_SKIP() << out;
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("\"window: "), std::string::npos) << "it ran in the window: " << out.substr(0, 400);
    EXPECT_NE(out.find("sound: disk"), std::string::npos);
    auto heard = Heard();
    ASSERT_GT(heard.size(), 44100u) << "a second and more of sound";
    auto music = test::Measure(heard, 44100, 0.5, 1.0);
    EXPECT_GT(music.RmsDb(), -40) << "the menu music";
    EXPECT_EQ(test::Measure(heard, 44100).clipped, 0u);

    // A failed expectation fails the run, as it does headless.
    EXPECT_NE(Run("wait 0.2\nexpect scene MyGamePlayGT\n", &out), 0) << out;
}

}  // namespace
}  // namespace vorn
