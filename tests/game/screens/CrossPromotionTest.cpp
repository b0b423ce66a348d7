// The cross-promotion panel over a content folder made by the test: the order and timing of the
// games, the list shared by a later panel, the addresses its controls open, and bad developer
// files and icons hiding or emptying without harm.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/storage/Files.h"
#include "engine/time/Time.h"
#include "game/scenes/PromotionObjects.h"
#include "game/scenes/SceneUi.h"
#include "game/screens/Vorn_CrossPromotion.h"
#include "support/SceneFixture.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

// Runs the promotion panel against a temporary content folder, so each test decides which
// developer files and icons exist. SetUp points VORN_STUNTS_CONTENT_DIR at that folder; a test
// then writes its files, calls Open to build a scene with one panel, and steps game time with
// RunTo to see what is shown. Files have to be written before Open, because the panel reads them
// as it starts. The loaded list is static and shared between panels, so it is reset around each
// test and between cases inside one.
constexpr const char* kStore = "https://store.vorn.example/apps/details?id=";

// The values go in unescaped, so they must not contain XML special characters. The appid is the
// same for every game.
std::string GameXml(const std::string& name, const std::string& bundle) {
    return "  <game><name>" + name + "</name><bundleid>" + bundle + "</bundleid><appid>7</appid></game>\n";
}
// The order here is the order of the rotation: Alpha, Beta, Gamma, then Alpha again.
const std::string kThree = "<?xml version=\"1.0\"?>\n<developer>\n" + GameXml("Alpha", "com.a.alpha") +
    GameXml("Beta", "com.a.beta") + GameXml("Gamma", "com.a.gamma") + "</developer>\n";

// The header of a PNG of the given size (all the panel reads of an icon).
std::string PngHeader(int w, int h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    // The explicit length of 4 is needed because the leading zero bytes would otherwise end the
    // string at once. The value 13 is the size of the IHDR data: 4 bytes of width, 4 of height and
    // the 5 added last.
    b += std::string("\0\0\0\x0d", 4) + "IHDR";
    // PNG stores sizes with the highest byte first, so a width of 48 becomes 00 00 00 30 in hex.
    for (int v : {w, h})
        for (int shift : {24, 16, 8, 0}) b += static_cast<char>((v >> shift) & 0xff);
    // Bit depth 8 and colour type 6 (RGBA), then compression, filter and interlace methods, all 0.
    // No checksum or pixel data follows.
    b += std::string("\x08\x06\0\0\0", 5);
    return b;
}

class CrossPromotion : public test::SceneFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(content.ok());
        // Copied into a string of our own, because the pointer from getenv may stop being valid
        // once setenv changes the variable.
        if (const char* old = std::getenv("VORN_STUNTS_CONTENT_DIR")) oldContent = old;
        ::setenv("VORN_STUNTS_CONTENT_DIR", content.path().c_str(), 1);
        // The store addresses stay those the game ships.
        std::filesystem::copy_file(std::string(VORN_SOURCE_DIR) + "/content/store_links.json",
                                   content / "store_links.json");
        ResetShared();
    }
    void TearDown() override {
        // The scene is torn down while the temporary folder is still the content folder; only then
        // are the shared list and the variable put back.
        SceneFixture::TearDown();
        ResetShared();
        // An empty optional means the variable was not set at all, which is restored by unsetting
        // it, not by setting it to an empty value.
        if (oldContent)
            ::setenv("VORN_STUNTS_CONTENT_DIR", oldContent->c_str(), 1);
        else
            ::unsetenv("VORN_STUNTS_CONTENT_DIR");
    }
    // With Initialized left true, the next panel would show the games already in the list instead
    // of reading its developer file.
    static void ResetShared() {
        Vorn_CrossPromotion::Initialized = false;
        Vorn_CrossPromotion::PromoGames.clear();
    }
    void Write(const std::string& relative, const std::string& bytes) {
        std::string path = content / relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Binary mode keeps the PNG signature's line-end bytes unchanged on every platform. The
        // temporary stream closes at the end of the statement, so the file is complete before a
        // panel reads it. An existing file is replaced.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void DeveloperFile(const std::string& member, const std::string& xml) {
        Write("CrossPromotion/Developers/" + member + ".xml", xml);
    }
    void Icon(const std::string& member, const std::string& bundle, const std::string& bytes = PngHeader(32, 32)) {
        Write("CrossPromotion/Icons/" + member + "/" + bundle + ".png", bytes);
    }
    void ShipThree() {
        DeveloperFile("Quorvin", kThree);
        for (const char* b : {"com.a.alpha", "com.a.beta", "com.a.gamma"}) Icon("Quorvin", b);
    }
    // Builds a menu scene holding one panel and runs its first frame; the panel's start time.
    double Open(const std::string& scene, Developers developer = Developers::Quorvin, Promo layout = Promo::Banner,
                float repeatRate = 5) {
        // The repeat rate is set inside the build step, before the first frame runs, so the panel
        // already has it when it starts its timing.
        Build(scene, [&] {
            GameObject& canvas = SceneUi::Rect("Canvas", nullptr);
            promo = &PromotionObjects::Create(&canvas.transform(), {0, 0}, developer, layout);
            promo->RepeatRate = repeatRate;
        });
        Frame();
        return Time::time();
    }
    // Steps whole frames until game time reaches the target; the tiny tolerance stops rounding in
    // the summed frame times from costing an extra frame. The time scale must be above zero here,
    // or the loop would not end.
    void RunTo(double gameTime) {
        while (Time::time() < gameTime - 1e-9) Frame();
    }
    Button* Control(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        return o ? o->GetComponent<Button>() : nullptr;
    }
    // A question mark means there is no name text at all, which keeps that case apart from the
    // empty text shown before the first game.
    std::string Shown() const { return promo->Name_banner ? promo->Name_banner->text : std::string("?"); }
    const std::vector<std::string>& Opened() const { return engine.device.openedURLs(); }

    test::TempFolder content;
    std::optional<std::string> oldContent;
    // The panel built last; each Open replaces it, so checks after a second Open look at the later
    // panel.
    Vorn_CrossPromotion* promo = nullptr;
};

TEST_F(CrossPromotion, ShowsTheGamesInTurnFirstAfterOneSecondThenEveryRepeatRate) {
    ShipThree();
    double t0 = Open("Menu");
    EXPECT_TRUE(promo->PromotionPanel->activeSelf());
    EXPECT_TRUE(promo->BannerPanel->activeSelf());
    EXPECT_FALSE(promo->FramePanel->activeSelf());
    ASSERT_EQ(Vorn_CrossPromotion::PromoGames.size(), 3u);
    struct Step {
        double at;
        const char* before;
        const char* after;
    } steps[] = {
        {1, "", "Alpha"}, {6, "Alpha", "Beta"}, {11, "Beta", "Gamma"}, {16, "Gamma", "Alpha"}, {21, "Alpha", "Beta"}};
    // Each change is checked from both sides: 0.05 seconds early the old name must still be there,
    // and on time the new one. With a rate of 5 the changes fall at 1, 6, 11, 16 and 21 seconds,
    // and the fourth wraps round to Alpha.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        RunTo(t0 + s.at - 0.05);
        EXPECT_EQ(Shown(), s.before);
        RunTo(t0 + s.at);
        EXPECT_EQ(Shown(), s.after);
        EXPECT_EQ(promo->promoName, s.after);
    }
    EXPECT_EQ(promo->Icon_banner->sprite, Vorn_CrossPromotion::PromoGames[1].Icon);
    // The index already names the next game: Beta, at 1, is on show, so Gamma, at 2, is due.
    EXPECT_EQ(promo->index, 2);
}

TEST_F(CrossPromotion, RunsOnGameTimeSoAPauseHoldsIt) {
    ShipThree();
    double t0 = Open("Menu");
    RunTo(t0 + 1);
    ASSERT_EQ(Shown(), "Alpha");
    Time::SetTimeScale(0);
    // Long enough for four changes if the panel ran on real time. RunTo cannot be used here
    // because game time stands still.
    Advance(20);
    EXPECT_EQ(Shown(), "Alpha");
    Time::SetTimeScale(1);
    // The pause began just as Alpha appeared, so the full five seconds to Beta are still to run.
    double t1 = Time::time();
    RunTo(t1 + 5 - 0.05);
    EXPECT_EQ(Shown(), "Alpha");
    RunTo(t1 + 5);
    EXPECT_EQ(Shown(), "Beta");
}

TEST_F(CrossPromotion, ALaterPanelShowsTheFirstPanelsGamesFromItsOwnStart) {
    ShipThree();
    double t0 = Open("Menu");
    RunTo(t0 + 6);
    ASSERT_EQ(Shown(), "Beta");
    // Heldane has no file here at all: the later panel never looks for one.
    double t1 = Open("LevelMenu", Developers::Heldane, Promo::Banner, 2);
    EXPECT_TRUE(promo->PromotionPanel->activeSelf());
    // The later panel has its own rate of 2, so its changes fall at 1 and 3 seconds after its own
    // start, and it begins again at Alpha although the first panel had reached Beta.
    RunTo(t1 + 1);
    EXPECT_EQ(Shown(), "Alpha");
    RunTo(t1 + 3);
    EXPECT_EQ(Shown(), "Beta");
    for (const std::string& line : LogLines()) EXPECT_EQ(line.find("Cross promotion"), std::string::npos) << line;
}

TEST_F(CrossPromotion, TheControlsOpenTheShownGamesPageAndTheDevelopersPage) {
    ShipThree();
    double t0 = Open("Menu");
    ASSERT_TRUE(Control("OpenPromoGame"));
    // Before the first game there is nothing to open.
    EXPECT_TRUE(Control("OpenPromoGame")->Click());
    // The click itself succeeds, since the button works; it is the panel that declines to open
    // anything and logs why.
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(LogHas("Cross promotion: no game is shown yet; nothing is opened"));
    RunTo(t0 + 1);
    Control("OpenPromoGame")->Click();
    RunTo(t0 + 6);
    Control("OpenPromoGame")->Click();
    ASSERT_TRUE(Control("OpenLink"));
    Control("OpenLink")->Click();
    // The same button gives two addresses because it follows the game on show at the moment of the
    // click.
    std::vector<std::string> want = {std::string(kStore) + "com.a.alpha", std::string(kStore) + "com.a.beta",
                                     "https://store.vorn.example/developer?id=Quorvin"};
    EXPECT_EQ(Opened(), want);
}

TEST_F(CrossPromotion, TheFrameLayoutShowsOnlyTheIcon) {
    ShipThree();
    double t0 = Open("Menu", Developers::Quorvin, Promo::Frame);
    EXPECT_FALSE(promo->BannerPanel->activeSelf());
    EXPECT_TRUE(promo->FramePanel->activeSelf());
    RunTo(t0 + 1);
    EXPECT_EQ(promo->promoName, "Alpha");
    EXPECT_EQ(promo->Icon_frame->sprite, Vorn_CrossPromotion::PromoGames[0].Icon);
    // The banner's name stays empty in this layout, so the test reads promoName instead of Shown.
    EXPECT_EQ(promo->Name_banner->text, "");
    Control("OpenPromoGame")->Click();
    EXPECT_EQ(Opened(), std::vector<std::string>{std::string(kStore) + "com.a.alpha"});
}

TEST_F(CrossPromotion, ASwitchedOffPromotionHides) {
    ShipThree();
    // Built by hand instead of through Open, because the switch has to be off before the first
    // frame runs.
    Build("Menu", [&] {
        GameObject& canvas = SceneUi::Rect("Canvas", nullptr);
        promo = &PromotionObjects::Create(&canvas.transform(), {0, 0}, Developers::Quorvin, Promo::Banner);
        promo->EnabePromotion = false;
    });
    Advance(3);
    EXPECT_FALSE(promo->PromotionPanel->activeSelf());
    EXPECT_EQ(promo->promoName, "");
}

// Before the first game is shown the tiles hold a placeholder in the panel's style, not a blank
// white square; the game's icon replaces it, drawn as it is.
TEST_F(CrossPromotion, APlaceholderShowsUntilTheFirstIcon) {
    for (Promo layout : {Promo::Banner, Promo::Frame}) {
        // Without this the second layout would reuse the list loaded for the first instead of
        // loading its own.
        ResetShared();
        ShipThree();
        double t0 = Open("Menu", Developers::Quorvin, layout);
        const Ref<Image>& icon = layout == Promo::Banner ? promo->Icon_banner : promo->Icon_frame;
        ASSERT_TRUE(icon->sprite) << "a placeholder at once";
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(icon->sprite->path.rfind("shape:", 0), 0u);
        EXPECT_NE(icon->color, glm::vec4(1)) << "in the panel's colours";
        RunTo(t0 + 1);
        EXPECT_EQ(icon->sprite, Vorn_CrossPromotion::PromoGames[0].Icon);
        // White as the tint leaves the icon's own colours unchanged.
        EXPECT_EQ(icon->color, glm::vec4(1));
    }
}

TEST_F(CrossPromotion, MissingOrBadIconsLeaveTheIconEmpty) {
    DeveloperFile("Quorvin", kThree);
    // Unequal sides show that width and height are not swapped. Beta gets no icon file, and
    // Gamma's file has the right name but the wrong content.
    Icon("Quorvin", "com.a.alpha", PngHeader(48, 40));
    Icon("Quorvin", "com.a.gamma", "GIF89a not a png at all");
    double t0 = Open("Menu");
    const auto& games = Vorn_CrossPromotion::PromoGames;
    ASSERT_EQ(games.size(), 3u);
    ASSERT_TRUE(games[0].Icon);
    EXPECT_EQ(games[0].Icon->width, 48);
    EXPECT_EQ(games[0].Icon->height, 40);
    EXPECT_EQ(games[0].Icon->path, content / "CrossPromotion/Icons/Quorvin/com.a.alpha.png");
    EXPECT_FALSE(games[1].Icon);
    EXPECT_FALSE(games[2].Icon);
    EXPECT_TRUE(LogHas("Cross promotion: no icon for com.a.beta: cannot open " +
                       content / "CrossPromotion/Icons/Quorvin/com.a.beta.png: No such file or directory"));
    EXPECT_TRUE(LogHas("Cross promotion: the icon of com.a.gamma is not a usable PNG: " +
                       content / "CrossPromotion/Icons/Quorvin/com.a.gamma.png"));
    RunTo(t0 + 1);
    // Alpha's icon is on show first, so the empty sprite at Beta proves that the old icon is
    // removed and not left beside the new name.
    EXPECT_TRUE(promo->Icon_banner->sprite);
    RunTo(t0 + 6);
    EXPECT_EQ(Shown(), "Beta");
    EXPECT_FALSE(promo->Icon_banner->sprite);
    EXPECT_EQ(promo->Icon_banner->color.a, 0) << "no white box in its place";
}

// One way a developer file can fail, with the part of the log line that tells it from the others.
// An empty string in xml writes an empty file, while no value writes none.
struct BadFile {
    const char* what;
    std::optional<std::string> xml;  // none: no file
    Developers developer;
    std::string logPart;
};

TEST_F(CrossPromotion, ABadDeveloperFileIsLoggedAndHidesThePanel) {
    const std::string path = content / "CrossPromotion/Developers/Quorvin.xml";
    const BadFile cases[] = {
        {"missing", std::nullopt, Developers::Quorvin, "Cross promotion: cannot open " + path},
        {"empty", "", Developers::Quorvin, "Cross promotion: " + path + ": no root element; the promotion is hidden"},
        {"malformed", "<developer><game><name>A", Developers::Quorvin,
         "Cross promotion: " + path + ": not well-formed XML"},
        {"no games", "<developer/>", Developers::Quorvin, path + ": lists no games; the promotion is hidden"},
        {"no usable game", "<d><g><name>A</name></g></d>", Developers::Quorvin, path + ": lists no usable game"},
        {"unknown developer", kThree, static_cast<Developers>(9),
         "Cross promotion: developer 9 is not a known developer"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        ResetShared();
        engine.log.Clear();
        // Removes the file of the case before; when there is none, as on the first pass, this does
        // nothing.
        std::filesystem::remove(path);
        if (c.xml) DeveloperFile("Quorvin", *c.xml);
        // The unknown developer case still has a good Quorvin file on disk, so only the developer
        // value can cause its failure.
        Open(std::string("Menu") + c.what, c.developer);
        EXPECT_FALSE(promo->PromotionPanel->activeSelf());
        EXPECT_TRUE(Vorn_CrossPromotion::PromoGames.empty());
        bool logged = false;
        for (const std::string& line : LogLines()) logged = logged || line.find(c.logPart) != std::string::npos;
        EXPECT_TRUE(logged) << c.logPart;
        EXPECT_TRUE(LogHas("Cross promotion: no games to promote; the promotion is hidden"));
        // Goes past the one-second mark at which a first game would have appeared.
        Advance(2);
        // Calls the handlers directly, as a late click or timer would; with an empty list both
        // must leave the panel as it is.
        promo->OpenPromoGame();
        promo->RepeatPromo();
        EXPECT_TRUE(Opened().empty());
        EXPECT_EQ(promo->promoName, "");
    }
}

TEST_F(CrossPromotion, AGameLeftOutIsNamedAndTheRestShown) {
    // The second game's id is written like a path out of the folder. It must be dropped on its
    // own, without taking Alpha with it, and the log counts games from 1.
    DeveloperFile("Quorvin", "<d>" + GameXml("Alpha", "com.a.alpha") + GameXml("Sneaky", "../../x") + "</d>");
    Open("Menu");
    ASSERT_EQ(Vorn_CrossPromotion::PromoGames.size(), 1u);
    EXPECT_TRUE(LogHas("Cross promotion: " + content / "CrossPromotion/Developers/Quorvin.xml" +
                       ": game 2 (Sneaky): bundleid is not a store package id; left out"));
    EXPECT_TRUE(promo->PromotionPanel->activeSelf());
}

TEST_F(CrossPromotion, ANonPositiveRepeatRateFallsBackToFiveSeconds) {
    ShipThree();
    // A rate of 0 gives no usable interval, so five seconds is used and the second game is due at
    // 1 + 5 = 6 seconds.
    double t0 = Open("Menu", Developers::Quorvin, Promo::Banner, 0);
    EXPECT_TRUE(LogHas("Cross promotion: RepeatRate 0 is not a positive number of seconds; using 5"));
    RunTo(t0 + 1);
    EXPECT_EQ(Shown(), "Alpha");
    RunTo(t0 + 6 - 0.05);
    EXPECT_EQ(Shown(), "Alpha");
    RunTo(t0 + 6);
    EXPECT_EQ(Shown(), "Beta");
}

}  // namespace
}  // namespace vorn
