// --screenshot as a user runs it: offscreen pictures of the showcase scenes, checked by pixels.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdio>
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/ShowcaseScenes.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    explicit operator bool() const { return !rgb.empty(); }
    glm::vec3 Mean(int y0, int y1) const {
        glm::dvec3 sum(0);
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
                sum += glm::dvec3(p[0], p[1], p[2]) / 255.0;
            }
        return glm::vec3(sum / static_cast<double>(width * (y1 - y0)));
    }
    // Distinct colours among the pixels, roughly: a blank picture has one or two.
    std::size_t Colours() const {
        std::set<int> seen;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            seen.insert((rgb[i] >> 3) << 10 | (rgb[i + 1] >> 3) << 5 | (rgb[i + 2] >> 3));
        return seen.size();
    }
};

Png Load(const std::string& path) {
    Png p;
    int n = 0;
    if (unsigned char* d = stbi_load(path.c_str(), &p.width, &p.height, &n, 3)) {
        p.rgb.assign(d, d + p.width * p.height * 3);
        stbi_image_free(d);
    }
    return p;
}

class Screenshot : public ::testing::Test {
protected:
    // Runs the program; the exit status and what it printed. Mesa's driver leaves allocations behind
    // at exit that a sanitizer build would count as the program's (see support/OffscreenWindow.h).
    int Run(const std::string& args, std::string* printed = nullptr) {
        int status = 0;
        std::string out = vorn::test::RunCommand(
            "ASAN_OPTIONS=detect_leaks=0 " + std::string(VORN_BINARY) + " --data-dir " + data.path() + " " + args,
            status);
        if (printed) *printed = out;
        return status;
    }
    Png Shoot(const std::string& scene, const std::string& size = "320x180", const std::string& after = "0",
              const std::string& script = "") {
        std::string file = folder / (scene + std::to_string(shots++) + ".png"), out, extra;
        if (!script.empty()) {
            std::string path = folder / ("script" + std::to_string(shots) + ".txt");
            FILE* f = fopen(path.c_str(), "w");
            fputs(script.c_str(), f);
            fclose(f);
            extra = " --script " + path;
        }
        int status =
            Run("--screenshot " + file + " --scene " + scene + " --size " + size + " --after " + after + extra, &out);
        if (out.find("no offscreen window") != std::string::npos) skipped = out;
        EXPECT_EQ(status, 0) << out;
        return Load(file);
    }
    test::TempFolder folder, data;
    std::string skipped;
    int shots = 0;
};

TEST_F(Screenshot, IsAPictureOfTheSizeAsked) {
    Png day = Shoot("Showcase", "320x180", "0.1");
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    ASSERT_TRUE(day);
    EXPECT_EQ(day.width, 320);
    EXPECT_EQ(day.height, 180);
    EXPECT_GT(day.Colours(), 200u) << "a blank picture";
    Png wide = Shoot("ShowcaseUi", "400x160");
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide.width, 400);
    EXPECT_EQ(wide.height, 160);
    EXPECT_GT(wide.Colours(), 50u);
}

TEST_F(Screenshot, SkiesZeroAndTwoDiffer) {
    Png day = Shoot("Showcase");
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    Png night = Shoot("ShowcaseNight");
    ASSERT_TRUE(day && night);
    // Below the HUD bar, where the sky shows.
    glm::vec3 a = day.Mean(24, 50), b = night.Mean(24, 50);
    EXPECT_GT(glm::length(a - b), 0.3f);
    EXPECT_GT(a.b, b.b);
    EXPECT_GT(day.Mean(0, 180).g, night.Mean(0, 180).g);
}

TEST_F(Screenshot, AShownInterstitialCoversTheWindowWithItsPanel) {
    // The scene asks for a test interstitial and shows it once loaded (about 0.8 s in); in a window
    // it stays up, counting down, until the player closes it.
    Png ad = Shoot("ShowcaseAds", "320x180", "0", "wait 1.2\nexpect ads.showing.format interstitial\n");
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad.width, 320);
    // The panel's dark backdrop, not the menu's panels, fills the picture; the title is white text
    // a third of the way down.
    glm::vec3 top = ad.Mean(0, 8), title = ad.Mean(66, 82);
    EXPECT_LT(top.r + top.g + top.b, 0.75f);
    EXPECT_GT(title.r + title.g + title.b, top.r + top.g + top.b + 0.1f);
    EXPECT_GT(ad.Colours(), 20u);
    // The menu's buttons underneath are covered.
    Png menu = Shoot("ShowcaseUi");
    ASSERT_TRUE(menu);
    auto sum = [](glm::vec3 c) { return c.r + c.g + c.b; };
    EXPECT_LT(sum(ad.Mean(100, 118)), sum(menu.Mean(100, 118)) - 0.15f);
}

class GameScreen : public Screenshot, public ::testing::WithParamInterface<const char*> {};

TEST_P(GameScreen, IsAPictureOfTheSizeAsked) {
    Png p = Shoot(GetParam(), "256x144", "0.5");
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    ASSERT_TRUE(p);
    EXPECT_EQ(p.width, 256);
    EXPECT_EQ(p.height, 144);
    EXPECT_GT(p.Colours(), 60u) << "looks blank";
}

INSTANTIATE_TEST_SUITE_P(Scenes, GameScreen,
                         ::testing::Values("MyMainMenu", "MyPlayerSelection", "MyLevelSelection", "MyGamePlayGT"));

TEST_F(Screenshot, AScriptSetsTheSceneUpBeforeThePicture) {
    Png menu = Shoot("MyMainMenu", "256x144", "0.2");
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    Png dialog = Shoot("MyMainMenu", "256x144", "0.2", "click ShowExitDialogue\n");
    ASSERT_TRUE(menu && dialog);
    // The exit dialog dims the menu around it.
    EXPECT_LT(dialog.Mean(0, 20).b, menu.Mean(0, 20).b - 0.1f);
    std::string out;
    EXPECT_NE(
        Run("--screenshot " + (folder / "x.png") + " --scene MyMainMenu --size 64x36 --script " + (folder / "none.txt"),
            &out),
        0);
    EXPECT_NE(out.find("cannot read script"), std::string::npos) << out;
}

TEST_F(Screenshot, AnUnknownSceneIsAnErrorThatNamesIt) {
    std::string out;
    int status = Run("--screenshot " + (folder / "x.png") + " --scene Nowhere --size 64x36", &out);
    if (out.find("no offscreen window") != std::string::npos) GTEST_SKIP() << out;
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("no scene named 'Nowhere'"), std::string::npos) << out;
    EXPECT_FALSE(Load(folder / "x.png"));
}

TEST(ScreenshotOptions, SizeIsWidthByHeight) {
    ParseResult ok = ParseOptions({"--screenshot", "a.png", "--size", "640x360"});
    EXPECT_EQ(ok.error, "");
    EXPECT_EQ(ok.options.width, 640);
    EXPECT_EQ(ok.options.height, 360);
    for (const char* bad : {"640", "12x9", "640x", "x360", "640x360x2", "-640x360"})
        EXPECT_EQ(ParseOptions({"--size", bad}).error,
                  std::string("--size needs WIDTHxHEIGHT between 16 and 8192, not '") + bad + "'");
}

TEST(ShowcaseScenes, EveryNameHasABuilder) {
    for (const auto& name : ShowcaseSceneNames()) EXPECT_TRUE(FindShowcaseScene(name)) << name;
    EXPECT_FALSE(FindShowcaseScene("Nowhere"));
}

}  // namespace
}  // namespace vorn
