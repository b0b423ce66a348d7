/*
 * Checks how the data folder is chosen, then created, then used by an engine. ResolveDataFolder
 * only picks a path and names its source; PrepareDataFolder also creates the folder and logs the
 * result; UseDataFolder puts the log and the prefs in it. The environment is handed in as a lookup
 * function where the choice matters, so the variables of the process running the tests don't
 * affect those cases.
 */
#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/Engine.h"
#include "engine/storage/Files.h"
#include "support/TempFolder.h"

using namespace vorn;
using vorn::test::TempFolder;

namespace {

// The map is moved into the lambda, so the lookup stays valid after the caller's temporary is
// gone. A variable set to "" comes back as an empty string and an absent one as nullopt, which
// lets the table cover both.
EnvLookup EnvOf(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
        auto it = vars.find(std::string(name));
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

}  // namespace

TEST(DataFolder, ResolutionOrder) {
    struct Case {
        const char* name;
        // The word override is special only after a member function's declarator, so it is a legal
        // field name.
        std::string override;
        std::map<std::string, std::string> env;
        std::optional<std::string> path;
        std::string source;
    };
    const std::map<std::string, std::string> all = {
        {"VORN_STUNTS_DATA_DIR", "/env/dir"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}};
    // An override or the game's own variable names the folder itself, XDG_DATA_HOME gets
    // "/vorn-stunts" added and HOME gets "/.local/share/vorn-stunts". Trailing slashes must not
    // double up: "/xdg/" gives "/xdg/vorn-stunts" and the home "/" gives
    // "/.local/share/vorn-stunts".
    std::vector<Case> cases = {
        {"override wins over everything", "/cli/dir", all, "/cli/dir", "--data-dir"},
        {"override may be relative", "saves/", all, "saves", "--data-dir"},
        {"game variable next", "", all, "/env/dir", "VORN_STUNTS_DATA_DIR"},
        {"then XDG", "", {{"XDG_DATA_HOME", "/xdg/"}, {"HOME", "/home/p"}}, "/xdg/vorn-stunts", "XDG_DATA_HOME"},
        {"then HOME", "", {{"HOME", "/home/p"}}, "/home/p/.local/share/vorn-stunts", "HOME"},
        {"empty values are unset",
         "",
         {{"VORN_STUNTS_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/h"}},
         "/h/.local/share/vorn-stunts",
         "HOME"},
        {"relative XDG is ignored",
         "",
         {{"XDG_DATA_HOME", "xdg"}, {"HOME", "/h"}},
         "/h/.local/share/vorn-stunts",
         "HOME"},
        {"root home", "", {{"HOME", "/"}}, "/.local/share/vorn-stunts", "HOME"},
        {"nothing to go on", "", {{"XDG_DATA_HOME", "relative"}}, std::nullopt, ""},
        {"empty environment", "", {}, std::nullopt, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto choice = ResolveDataFolder(c.override, EnvOf(c.env));
        // Both sides must agree before either is dereferenced. When both are empty there is no
        // path to compare and the case ends.
        ASSERT_EQ(choice.has_value(), c.path.has_value());
        if (!choice) continue;
        EXPECT_EQ(choice->path, *c.path);
        EXPECT_EQ(choice->source, c.source);
    }
}

TEST(DataFolder, PrepareCreatesTheFolderOrSaysWhyNot) {
    ManualClock clock;
    Engine engine(clock);
    engine.log.SetEcho(false);
    TempFolder dir;
    ASSERT_TRUE(dir.ok());

    auto made = PrepareDataFolder("", engine.log, EnvOf({{"XDG_DATA_HOME", dir.path()}}));
    ASSERT_EQ(made, dir / "vorn-stunts");
    EXPECT_TRUE(IsFolder(*made));
    EXPECT_TRUE(engine.log.Contains("data folder: " + *made + " (from XDG_DATA_HOME)"));

    std::ofstream(dir / "file") << "in the way";
    std::string reason;
    // Failing the same way directly captures the system's own wording, so the expected log line
    // needn't spell it out. It fails because "file" is a plain file and can't hold "sub". HOME is
    // usable here, so a fallback would have been visible.
    CreateDirectories(dir / "file/sub", &reason);
    EXPECT_EQ(PrepareDataFolder(dir / "file/sub", engine.log, EnvOf({{"HOME", dir.path()}})), std::nullopt)
        << "an asked-for folder is never swapped for another";
    EXPECT_TRUE(engine.log.Contains("data folder: " + reason + "; progress is kept in memory only"));

    EXPECT_EQ(PrepareDataFolder("", engine.log, EnvOf({})), std::nullopt);
    EXPECT_TRUE(
        engine.log.Contains("data folder: none found (no --data-dir, VORN_STUNTS_DATA_DIR, XDG_DATA_HOME or "
                            "HOME); progress is kept in memory only"));
}

TEST(DataFolder, EngineKeepsLogAndPrefsThere) {
    TempFolder dir;
    ASSERT_TRUE(dir.ok());
    std::string folder = dir / "data";
    {
        // The scope destroys this engine before its log is read and before a second one opens the
        // same folder. The second engine can therefore know the 250 coins only from disk.
        ManualClock clock;
        Engine engine(clock);
        engine.log.SetEcho(false);
        engine.UseDataFolder(folder);
        EXPECT_EQ(engine.dataFolder, folder);
        engine.log.Info("hello from the run");
        PlayerPrefs::SetInt("Coins", 250);
    }
    // The whole file is compared, so any other line logged to it during the run would fail this.
    EXPECT_EQ(ReadFile(folder + "/vornstunts.log"), "[info] hello from the run\n");
    {
        ManualClock clock;
        Engine engine(clock);
        engine.log.SetEcho(false);
        engine.UseDataFolder(folder);
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 250);
    }

    ManualClock clock;
    Engine engine(clock);
    engine.log.SetEcho(false);
    std::ofstream(dir / "file") << "x";
    // A plain file stands where the folder should be, so the engine carries on with no data folder
    // and closed prefs, and its last log line is an error.
    engine.UseDataFolder(dir / "file");
    EXPECT_EQ(engine.dataFolder, "");
    EXPECT_FALSE(engine.prefs.isOpen());
    ASSERT_FALSE(engine.log.lines().empty());
    EXPECT_EQ(engine.log.lines().back().level, LogLevel::Error);
}
