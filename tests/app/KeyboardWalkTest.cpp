// The menus walked without a mouse: from the consent dialog to driving a level, once with the
// keyboard alone and once with a (simulated) game controller alone.
#include <gtest/gtest.h>

#include <string>

#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

struct Device {
    const char* name;
    const char* press;  // a script line without its down/up
    const char* down;
    const char* up;
    const char* pause;
    const char* throttleOn;
    const char* throttleOff;
};

std::string Tap(const char* what) { return std::string(what) + " down\\n" + what + " up\\nframes 2\\n"; }

TEST(KeyboardWalk, FromConsentToDrivingWithOneDeviceOnly) {
    const Device devices[] = {
        {"keys", "key return", "key down", "key up", "key escape", "key up down", "key up up"},
        {"pad", "pad a", "pad dpdown", "pad dpup", "pad start", "pad triggerright 1", "pad triggerright 0"},
    };
    for (const Device& d : devices) {
        vorn::test::TempFolder dir;
        ASSERT_TRUE(dir.ok());
        std::string script =
            // The first press shows where the focus is; the next presses it.
            "wait 1\\n" + Tap(d.press) + "expect focus Yes\\nexpect focusShown true\\n" + Tap(d.press) +
            "wait 4\\nexpect scene MyMainMenu\\nexpect focus PlayBtn\\n" +
            // Away and back: the arrows move in screen order.
            Tap(d.down) + Tap(d.up) + "expect focus PlayBtn\\n" + Tap(d.press) +
            "wait 1.5\\nexpect scene MyPlayerSelection\\nexpect focus PlayLevel\\n" + Tap(d.press) +
            "wait 1.5\\nexpect scene MyLevelSelection\\nexpect focus SelectMode_0\\n" + Tap(d.press) +
            "expect focus LevelCard_0\\n" + Tap(d.press) + "expect focus SelectSky_0\\n" + Tap(d.press) +
            "wait 3\\nexpect scene MyGamePlayGT\\nexpect GameManager.currentMode 0\\n" +
            // Driving: the focus leaves the heads-up controls to the car.
            std::string(d.throttleOn) + "\\nwait 3\\n" + d.throttleOff + "\\nexpect focus \"\"\\n" +
            // The pause panel takes the focus; pressing it resumes.
            Tap(d.pause) + "expect timeScale 0\\nexpect focus ResumeGame\\n" + Tap(d.press) +
            "expect timeScale 1\\nquit\\n";
        int status = 0;
        std::string out =
            vorn::test::RunGame("--headless --fast --data-dir " + dir.path() + " --script -", script, status);
        EXPECT_EQ(status, 0) << d.name << "\n" << out;
    }
}

TEST(KeyboardWalk, BadPadLinesAreErrorsWithTheLineNumber) {
    const char* lines[] = {"pad z down", "pad a sideways", "pad leftx 2", "pad triggerleft -0.5", "pad", "pad lefty"};
    for (const char* line : lines) {
        vorn::test::TempFolder dir;
        int status = 0;
        std::string out = vorn::test::RunGame("--headless --fast --data-dir " + dir.path() + " --script -",
                                              std::string("frames 1\\n") + line + "\\nquit\\n", status);
        EXPECT_NE(status, 0) << line;
        EXPECT_NE(out.find("script line 2: pad needs"), std::string::npos) << line << "\n" << out;
    }
}

}  // namespace
