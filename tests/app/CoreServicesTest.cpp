// The services of a run: addresses from the command line or the data folder's settings file,
// and a fast run that keeps them in step with the manual clock.
#include <gtest/gtest.h>

#include <sstream>

#include "app/App.h"
#include "app/ScriptRunner.h"
#include "engine/storage/Files.h"
#include "support/LoopbackServer.h"
#include "support/SceneFixture.h"
#include "support/TempFolder.h"

namespace vorn {
namespace {

// Every test gets its own temporary data folder and writes settings.json there. One test reads
// that file directly through CoreServices::ReadSettings. The others start an App with the options
// built here, step it with RunScript, and look at the outcome in the engine's prefs or in the
// loopback server's request count.
AppOptions FastIn(const std::string& dir) {
    AppOptions o;
    o.headless = o.fast = true;
    o.script = "-";
    o.dataDir = dir;
    return o;
}

// Error text is only a non-fatal failure here, so the caller still has to check the returned code.
int RunScript(App& app, const std::string& text) {
    std::ostringstream out, err;
    std::istringstream in(text);
    ScriptRunner runner(app, out, err);
    int rc = runner.Run(in);
    EXPECT_EQ(err.str(), "");
    return rc;
}

TEST(CoreServices, SettingsFileNamesTheAddressesAndBadOnesAreIgnored) {
    test::TempFolder dir;
    test::EngineHarness h;
    struct Case {
        const char* text;
        const char* remote;
        const char* analytics;
        bool warns;
    };
    // A value of the wrong type, a root that is not an object and unparsable text each warn and
    // leave both addresses empty; an empty object is valid and stays silent.
    const Case cases[] = {
        {R"({"remote-config-url": "http://a/cfg", "analytics-url": "http://b/in"})", "http://a/cfg", "http://b/in",
         false},
        {R"({"remote-config-url": 7})", "", "", true},
        {R"(["http://a"])", "", "", true},
        {"not json", "", "", true},
        {"{}", "", "", false},
    };
    EXPECT_EQ(CoreServices::ReadSettings(dir.path()).remoteConfigUrl, "") << "no file, no settings";
    for (const Case& c : cases) {
        // Without this, a warning from an earlier case would still be in the log when "{}" expects
        // none.
        h.engine.log.Clear();
        ASSERT_TRUE(WriteFileAtomic(dir / "settings.json", c.text, nullptr));
        FileSettings s = CoreServices::ReadSettings(dir.path());
        EXPECT_EQ(s.remoteConfigUrl, c.remote) << c.text;
        EXPECT_EQ(s.analyticsUrl, c.analytics) << c.text;
        bool warned = false;
        for (auto& l : h.engine.log.lines()) warned |= l.text.starts_with("settings: ");
        EXPECT_EQ(warned, c.warns) << c.text;
    }
}

TEST(CoreServices, AFastRunFetchesTheSwitchesFromTheSettingsFileAddress) {
    test::TempFolder dir;
    test::LoopbackServer server;
    server.Serve("/switches", 200, R"({"HideAllAds": true, "BannerShow": true})");
    ASSERT_TRUE(WriteFileAtomic(dir / "settings.json", R"({"remote-config-url": ")" + server.Url("/switches") + R"("})",
                                nullptr));
    App app(FastIn(dir.path()));
    ASSERT_TRUE(app.Start());
    ASSERT_EQ(RunScript(app, "wait 1.3\n"), 0);  // the fetch is asked for at 1.2 s
    EXPECT_EQ(app.engine().prefs.GetInt("HideAllAds", -1), 1);
    // The reply has no MainMenu, yet 0 is stored; the default of -1 would show that nothing was.
    EXPECT_EQ(app.engine().prefs.GetInt("MainMenu", -1), 0);
}

TEST(CoreServices, TheCommandLineWinsAndOfflineAsksNothing) {
    test::TempFolder dir;
    test::LoopbackServer server;
    server.Serve("/a", 200, R"({"MainMenu": true})");
    server.Serve("/b", 200, R"({"MainMenu": false, "BannerShow": true})");
    ASSERT_TRUE(
        WriteFileAtomic(dir / "settings.json", R"({"remote-config-url": ")" + server.Url("/a") + R"("})", nullptr));
    {
        AppOptions o = FastIn(dir.path());
        o.remoteConfigUrl = server.Url("/b");
        App app(o);
        ASSERT_TRUE(app.Start());
        ASSERT_EQ(RunScript(app, "wait 1.3\n"), 0);
        // The file's address would give 1 and no fetch at all -1, so 0 can only come from /b.
        EXPECT_EQ(app.engine().prefs.GetInt("MainMenu", -1), 0);
    }
    ASSERT_EQ(server.ReceivedCount(), 1u);
    AppOptions o = FastIn(dir.path());
    o.offline = true;
    App app(o);
    ASSERT_TRUE(app.Start());
    // The file still names /a and 2 s is past the fetch time, so only the offline option keeps the
    // count at 1.
    ASSERT_EQ(RunScript(app, "wait 2\n"), 0);
    EXPECT_EQ(server.ReceivedCount(), 1u);
}

}  // namespace
}  // namespace vorn
