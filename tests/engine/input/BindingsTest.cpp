// The player's bindings: what each action is driven by, rebinding that moves a taken input, the
// actions read through them (keys, buttons, axes, controls), the glyphs, and the file they live in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "engine/input/Bindings.h"
#include "engine/input/BindingsFile.h"
#include "engine/input/GameControllers.h"
#include "engine/input/Input.h"
#include "engine/input/InputGlyphs.h"
#include "engine/log/Log.h"
#include "engine/storage/Files.h"
#include "support/TempFolder.h"

#include <SDL.h>

namespace vorn {
namespace {

// Returns the whole set of held driving actions, so a comparison also catches an action that
// should not be held. Menu actions are left out because they may share an input with a driving
// action: "up" is both `throttle` and `menu_up`.
std::set<std::string> DrivingHeld(const Input& in) {
    std::set<std::string> out;
    for (const ActionInfo& a : Bindings::Actions())
        if (!a.menu && in.ActionHeld(a.name)) out.insert(a.name);
    return out;
}

// Uses the default bindings. "q" is bound to no driving action, so pressing it with escape adds
// nothing to the set.
TEST(DrivingActions, ComeFromArrowsWasdAndSpace) {
    using S = std::set<std::string>;
    struct Case {
        std::vector<const char*> keys;
        S want;
    } cases[] = {
        {{"up", "left"}, {"throttle", "left"}},
        {{"w", "a", "s", "d", "left shift"}, {"throttle", "left", "brake", "right", "nitro"}},
        {{"space"}, {"handbrake"}},
        {{"escape", "q"}, {"pause"}},
        {{"r"}, {"restart"}},
    };
    for (const auto& c : cases) {
        // A new input for each case, so keys held by the case before do not leak in. No
        // `BeginFrame` is needed: a held action is visible as soon as the key is set.
        Input in;
        for (const char* k : c.keys) in.SetKey(k, true);
        EXPECT_EQ(DrivingHeld(in), c.want) << c.keys.front();
    }
}

TEST(DrivingActions, ComeFromAPadPastItsDeadZones) {
    Input in;
    // A light tilt and a barely touched trigger stay inside their dead zones and must hold
    // nothing.
    in.SetAxis("gamepad_leftx", -0.2f);
    in.SetAxis("gamepad_righttrigger", 0.1f);
    in.BeginFrame();
    EXPECT_TRUE(DrivingHeld(in).empty());
    in.SetAxis("gamepad_leftx", -0.8f);
    in.SetAxis("gamepad_righttrigger", 0.9f);
    // Pad buttons come in through `SetKey` like keyboard keys, told apart by their `gamepad_`
    // prefix; sticks and triggers go through `SetAxis`.
    in.SetKey("gamepad_a", true);
    in.BeginFrame();
    EXPECT_EQ(DrivingHeld(in), (std::set<std::string>{"left", "throttle", "nitro"}));
    // Analogue as far as they travel, for the pedals and the steering.
    EXPECT_FLOAT_EQ(in.ActionAxis("left"), 0.8f);
    // The direction is part of the action, so its value is not negative: the stick at -0.8 reads
    // as 0.8 for `left` and 0 for `right`.
    EXPECT_FLOAT_EQ(in.ActionValue("throttle"), 0.9f);
    EXPECT_FLOAT_EQ(in.ActionAxis("right"), 0);
}

// Rebinding, case by case: what the action has afterwards, and what the one that held the
// input is left with.
TEST(Rebinding, MovesATakenInputAndLeavesTheOtherActionUnboundWhenItWasItsOnly) {
    // One rebinding, with the lists expected afterwards for the action that was bound and for a
    // second action. When nothing moves, the second action is there to show that it was left
    // alone.
    struct Case {
        const char* what;
        const char* action;
        bool pad;
        const char* input;
        int movedFrom;  // action index that lost it; -1 none
        std::vector<std::string> actionHas;
        const char* loser;
        std::vector<std::string> loserHas;
    } cases[] = {
        {"key to a free action", "throttle", false, "i", -1, {"i"}, "brake", {"down", "s"}},
        {"key taken, the other keeps its second",
         "brake",
         false,
         "w",
         Bindings::IndexOf("throttle"),
         {"w"},
         "throttle",
         {"up"}},
        {"key taken, the other left unbound",
         "nitro",
         false,
         "space",
         Bindings::IndexOf("handbrake"),
         {"space"},
         "handbrake",
         {}},
        {"button taken", "nitro", true, "x", Bindings::IndexOf("handbrake"), {"x"}, "handbrake", {}},
        {"axis taken", "throttle", true, "leftx+", Bindings::IndexOf("right"), {"leftx+"}, "right", {"dpright"}},
        {"a trigger to a free action",
         "handbrake",
         true,
         "lefttrigger",
         Bindings::IndexOf("brake"),
         {"lefttrigger"},
         "brake",
         {"dpdown"}},
        {"the menus keep their own arrows",
         "nitro",
         false,
         "up",
         Bindings::IndexOf("throttle"),
         {"up"},
         "menu_up",
         {"up"}},
        {"a menu button moves within the menus", "back", true, "a", Bindings::IndexOf("confirm"), {"a"}, "confirm", {}},
        {"its own input again", "throttle", false, "up", -1, {"up"}, "brake", {"down", "s"}},
    };
    // Each case starts from the defaults, so the order of the cases does not matter. Binding
    // replaces the action's whole list for that device: `throttle` goes from "up" and "w" to just
    // "i". An input taken from another action is removed from that action's list alone, so
    // `throttle` keeps "up" after losing "w".
    for (const auto& c : cases) {
        Bindings b;
        int moved = c.pad ? b.BindPad(c.action, PadFamily::Generic, c.input) : b.BindKey(c.action, c.input);
        EXPECT_EQ(moved, c.movedFrom) << c.what;
        auto has = [&](const char* a) { return c.pad ? b.PadNames(a, PadFamily::Generic) : b.Keys(a); };
        EXPECT_EQ(has(c.action), c.actionHas) << c.what;
        EXPECT_EQ(has(c.loser), c.loserHas) << c.what;
        // The other device's bindings of the action are untouched.
        Bindings d;
        if (c.pad)
            EXPECT_EQ(b.Keys(c.action), d.Keys(c.action)) << c.what;
        else
            EXPECT_EQ(b.PadNames(c.action, PadFamily::Generic), d.PadNames(c.action, PadFamily::Generic)) << c.what;
    }
    Bindings b;
    // -2 means the call was refused (unknown action, empty key or unknown pad input), whereas -1
    // means it worked and took the input from nobody. A caller must not treat the two alike.
    EXPECT_EQ(b.BindKey("jump", "j"), -2);
    EXPECT_EQ(b.BindKey("throttle", ""), -2);
    EXPECT_EQ(b.BindPad("throttle", PadFamily::Xbox, "leftz+"), -2);
    EXPECT_EQ(b.Keys("throttle"), (std::vector<std::string>{"up", "w"}));
}

// Changes one key and one family's button, then compares the whole document with that of a fresh
// object, so a family left out of the reset would show.
TEST(Rebinding, ResetPutsEveryFamilyBack) {
    Bindings b;
    b.BindKey("throttle", "i");
    b.BindPad("nitro", PadFamily::PlayStation, "y");
    unsigned before = b.revision();
    b.ResetDefaults();
    // The revision rises on a reset rather than going back to its first value. A reader that
    // remembers the last revision it saw can therefore tell that the bindings changed.
    EXPECT_GT(b.revision(), before);
    EXPECT_EQ(b.ToJson(), Bindings().ToJson());
}

// Looks for a broken rule after long random sequences, which the single cases above cannot reach.
// The seed is fixed and `mt19937` gives the same numbers everywhere, so the step named in a
// failure can be reached again.
TEST(Rebinding, NoInputEverDrivesTwoActionsOfAGroup) {
    // Any sequence of rebinding keeps every input on one action of its group at most.
    std::mt19937 rng(25);
    const auto& pads = Bindings::PadInputNames();
    // A short list makes collisions frequent. It mixes keys that are bound by default with free
    // ones such as "i" and "j".
    const char* keys[] = {"up", "w", "a", "space", "left shift", "escape", "return", "i", "j", "pageup"};
    Bindings b;
    for (int step = 0; step < 2000; ++step) {
        const ActionInfo& a = Bindings::Actions()[rng() % Bindings::kActions];
        auto family = static_cast<PadFamily>(rng() % kPadFamilies);
        if (rng() % 2)
            b.BindKey(a.name, keys[rng() % std::size(keys)]);
        else
            b.BindPad(a.name, family, pads[rng() % pads.size()]);
        // Driving and menu actions are counted apart, since one input may serve both groups.
        for (bool menu : {false, true}) {
            std::map<std::string, int> seen;
            for (const ActionInfo& x : Bindings::Actions()) {
                if (x.menu != menu) continue;
                for (const auto& k : b.Keys(x.name)) {
                    // The count is 1 the first time an input is met and 2 if it turns up again,
                    // whether in another action or twice in the same one. ASSERT stops at the
                    // first bad step, before later rebinding can hide how it came about.
                    ASSERT_EQ(++seen["key " + k], 1) << k << " at step " << step;
                }
            }
            // Check all the families, not only the one just changed, so a rebinding that spills
            // into another family is caught.
            for (std::size_t f = 0; f < kPadFamilies; ++f) {
                // Counted afresh for each family, because the same button normally appears in
                // several of them.
                std::map<std::string, int> pseen;
                for (const ActionInfo& x : Bindings::Actions()) {
                    if (x.menu != menu) continue;
                    for (const auto& p : b.PadNames(x.name, static_cast<PadFamily>(f))) {
                        ASSERT_EQ(++pseen[p], 1) << p << " at step " << step;
                    }
                }
            }
        }
    }
}

// Families hold separate lists, so giving `nitro` the y button on one leaves it on a for the
// others.
TEST(Rebinding, EachControllerFamilyKeepsItsOwn) {
    Bindings b;
    b.BindPad("nitro", PadFamily::PlayStation, "y");
    EXPECT_EQ(b.PadNames("nitro", PadFamily::PlayStation), (std::vector<std::string>{"y"}));
    EXPECT_EQ(b.PadNames("nitro", PadFamily::Xbox), (std::vector<std::string>{"a"}));
    // And the input reads the family of the controller in use.
    Input in;
    in.bindings = b;
    // The button stays down while the family changes. No new press arrives, so the answer can only
    // follow if the family is looked up when the action is asked about.
    in.SetKey("gamepad_y", true);
    in.padFamily = PadFamily::Xbox;
    EXPECT_FALSE(in.ActionHeld("nitro"));
    in.padFamily = PadFamily::PlayStation;
    EXPECT_TRUE(in.ActionHeld("nitro"));
}

// ---- actions through the input -------------------------------------------------------------

TEST(InputActions, RebindingReachesEveryReader) {
    Input in;
    // Replaces both default keys of `throttle`, which frees "w" without giving it to another
    // action.
    in.bindings.BindKey("throttle", "i");
    in.SetKey("w", true);
    EXPECT_FALSE(in.ActionHeld("throttle"));  // w stayed with nothing: it was throttle's
    in.SetKey("i", true);
    // `BeginFrame` turns what changed since the last call into this frame's presses and releases.
    // The press shows for one frame, is gone after the next `BeginFrame` while the action stays
    // held, and the release needs a `BeginFrame` of its own.
    in.BeginFrame();
    EXPECT_TRUE(in.ActionHeld("throttle"));
    EXPECT_TRUE(in.ActionDown("throttle"));
    EXPECT_FLOAT_EQ(in.ActionValue("throttle"), 1);
    in.BeginFrame();
    EXPECT_FALSE(in.ActionDown("throttle"));
    in.SetKey("i", false);
    in.BeginFrame();
    EXPECT_TRUE(in.ActionUp("throttle"));
    EXPECT_FALSE(in.ActionHeld("throttle"));
}

// Letting go takes a lower value than the one that pressed, so a stick wavering around the middle
// does not step through a menu repeatedly.
TEST(InputActions, AStickHalfPressesOncePerPush) {
    Input in;
    // Eased from 0.9 to 0.4 the stick still holds, so going back to 0.9 is no new press. At 0.1 it
    // has let go, and the next 0.9 presses again. The release point therefore lies somewhere
    // between 0.1 and 0.4. The last step swings straight to the other side, which must release
    // `menu_right` without passing through rest.
    struct Step {
        float x;
        bool down, held;
    } steps[] = {{0.9f, true, true},   {0.4f, false, true}, {0.9f, false, true},
                 {0.1f, false, false}, {0.9f, true, true},  {-0.9f, false, false}};
    for (const auto& s : steps) {
        in.SetAxis("gamepad_leftx", s.x);
        in.BeginFrame();
        EXPECT_EQ(in.ActionDown("menu_right"), s.down) << s.x;
        EXPECT_EQ(in.ActionHeld("menu_right"), s.held) << s.x;
    }
    // After the swing to -0.9 the opposite action has taken over.
    EXPECT_TRUE(in.ActionHeld("menu_left"));
}

TEST(InputActions, ATapBetweenFramesStillPressesAndControlsHaveEdges) {
    Input in;
    // Both events arrive before the frame begins, so the key is already up when the frame looks.
    // The press has to be remembered separately from the held state, or a quick tap on a slow
    // frame would be lost.
    in.SetKey("return", true);
    in.SetKey("return", false);
    in.BeginFrame();
    EXPECT_TRUE(in.ActionDown("confirm"));
    EXPECT_FALSE(in.ActionHeld("confirm"));
    // A virtual control (a replay's pause, a script's `input`) presses like a key.
    in.SetControl("pause", true);
    in.BeginFrame();
    EXPECT_TRUE(in.ActionDown("pause"));
    in.BeginFrame();
    EXPECT_FALSE(in.ActionDown("pause"));
    EXPECT_TRUE(in.ActionHeld("pause"));
}

// While a capture runs, the raw keys can still be read, as a rebinding screen needs, but actions
// stay silent. Escape is a good probe, being bound to `back` in the menus and to `pause` while
// driving.
TEST(InputActions, NothingActsWhileAKeyIsBeingCaptured) {
    Input in;
    in.BeginCapture();
    in.SetKey("escape", true);
    in.BeginFrame();
    EXPECT_TRUE(in.KeysDown().count("escape"));
    EXPECT_FALSE(in.ActionDown("back"));
    EXPECT_FALSE(in.ActionHeld("pause"));
    // Ending it in this frame keeps this frame quiet: the key that ended it does nothing else.
    in.EndCapture();
    // The end of a capture only takes effect at the next `BeginFrame`, so `capturing` is still
    // true here. If it ended at once, the escape that closed the capture would also act as `back`
    // in the same frame.
    EXPECT_FALSE(in.ActionDown("back"));
    EXPECT_TRUE(in.capturing());
    in.BeginFrame();
    EXPECT_FALSE(in.capturing());
    // The key is still down, so the action is held now, but its press belonged to the earlier
    // frame and is not delivered late.
    EXPECT_TRUE(in.ActionHeld("back"));
    EXPECT_FALSE(in.ActionDown("back"));
}

// The device switches inside `SetKey` and `SetAxis` themselves, with no `BeginFrame` in between,
// and starts as the keyboard before anything is touched.
TEST(InputActions, TheLastDeviceUsedIsKnown) {
    Input in;
    EXPECT_EQ(in.lastDevice, Input::Device::Keyboard);
    in.SetKey("gamepad_a", true);
    EXPECT_EQ(in.lastDevice, Input::Device::Pad);
    in.SetKey("w", true);
    EXPECT_EQ(in.lastDevice, Input::Device::Keyboard);
    in.SetAxis("gamepad_leftx", 0.2f);  // a stick at rest drifting is no use
    EXPECT_EQ(in.lastDevice, Input::Device::Keyboard);
    in.SetAxis("gamepad_leftx", 0.8f);
    EXPECT_EQ(in.lastDevice, Input::Device::Pad);
}

// ---- glyphs ----------------------------------------------------------------------------------

TEST(InputGlyphs, EachFamilyShowsWhatIsPrintedOnItsButtons) {
    // The same input name gives a different label for each family: "start" is OPTIONS, + or START.
    // For the right stick + is drawn as a down arrow, because SDL's vertical axes grow downwards.
    struct Case {
        PadFamily family;
        const char* pad;
        const char* want;
    } cases[] = {
        {PadFamily::Xbox, "a", "A"},
        {PadFamily::Xbox, "righttrigger", "RT"},
        {PadFamily::Xbox, "leftshoulder", "LB"},
        {PadFamily::PlayStation, "a", "\u2715"},
        {PadFamily::PlayStation, "b", "\u25CB"},
        {PadFamily::PlayStation, "x", "\u25A1"},
        {PadFamily::PlayStation, "y", "\u25B3"},
        {PadFamily::PlayStation, "righttrigger", "R2"},
        {PadFamily::PlayStation, "leftstick", "L3"},
        {PadFamily::PlayStation, "start", "OPTIONS"},
        {PadFamily::Nintendo, "a", "A"},
        {PadFamily::Nintendo, "righttrigger", "ZR"},
        {PadFamily::Nintendo, "back", "\u2212"},
        {PadFamily::Nintendo, "start", "+"},
        {PadFamily::Generic, "start", "START"},
        {PadFamily::Generic, "dpup", "D-PAD \u2191"},
        {PadFamily::Generic, "leftx-", "L-STICK \u2190"},
        {PadFamily::Generic, "righty+", "R-STICK \u2193"},
    };
    for (const auto& c : cases) EXPECT_EQ(PadLabel(c.pad, c.family), c.want) << c.pad << PadFamilyName(c.family);
    // The shape depends only on the input and takes no family. It comes back as a C string, so the
    // text has to be compared and not the pointer.
    EXPECT_STREQ(PadShape("y"), "circle");
    EXPECT_STREQ(PadShape("dpup"), "pill");
}

TEST(InputGlyphs, KeysGoBySdlsNamesAndActionsJoinTheirInputs) {
    EXPECT_EQ(KeyLabel("left shift"), "LEFT SHIFT");
    EXPECT_EQ(KeyLabel("up"), "UP");
    EXPECT_EQ(KeyLabel("return"), "RETURN");
    EXPECT_EQ(KeyLabel("pageup"), "PAGEUP");
    Bindings b;
    // Inputs are joined in the order they are bound, here the two default keys.
    EXPECT_EQ(ActionKeysLabel(b, "throttle"), "UP / W");
    EXPECT_EQ(ActionPadLabel(b, "throttle", PadFamily::PlayStation), "R2 / D-PAD \u2191");
    // Space was the only key of `handbrake`, so moving it leaves an empty list. The label then
    // shows the unbound text instead of an empty string.
    b.BindKey("nitro", "space");
    EXPECT_EQ(ActionKeysLabel(b, "handbrake"), kUnbound);
}

// The mapping needs only the type value, so no controller has to be connected. Types that belong
// to no named family, including an unknown one, become Generic.
TEST(InputGlyphs, SdlControllerTypesFallIntoFamilies) {
    EXPECT_EQ(GameControllers::FamilyOf(SDL_CONTROLLER_TYPE_XBOXONE), PadFamily::Xbox);
    EXPECT_EQ(GameControllers::FamilyOf(SDL_CONTROLLER_TYPE_PS5), PadFamily::PlayStation);
    EXPECT_EQ(GameControllers::FamilyOf(SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO), PadFamily::Nintendo);
    EXPECT_EQ(GameControllers::FamilyOf(SDL_CONTROLLER_TYPE_VIRTUAL), PadFamily::Generic);
    EXPECT_EQ(GameControllers::FamilyOf(SDL_CONTROLLER_TYPE_UNKNOWN), PadFamily::Generic);
}

// ---- documents and the file ------------------------------------------------------------------

TEST(BindingsDocument, RoundTripsAndRefusesWhatIsNotBindings) {
    Bindings b;
    b.BindKey("throttle", "i");
    b.BindPad("nitro", PadFamily::Nintendo, "rightshoulder");
    Bindings c;
    // `FromJson` answers with an empty string when it took the document and with the reason when
    // it did not. Comparing the documents covers the keys and all pad families at once.
    EXPECT_EQ(c.FromJson(b.ToJson()), "");
    EXPECT_EQ(c.ToJson(), b.ToJson());

    // Each of these parses as JSON but cannot be used: a wrong type at one of the levels, a pad
    // input that does not exist, or one input listed twice, in one action or across two of the
    // same group.
    const char* bad[] = {
        R"([1, 2])",
        R"({"keys": []})",
        R"({"keys": {"throttle": "up"}})",
        R"({"keys": {"throttle": [3]}})",
        R"({"keys": {"throttle": ["up"], "brake": ["up"]}})",
        R"({"keys": {"throttle": ["up", "up"]}})",
        R"({"pads": {"xbox": {"nitro": ["z"]}}})",
        R"({"pads": {"xbox": {"nitro": ["a"], "handbrake": ["a"]}}})",
        R"({"pads": {"xbox": []}})",
    };
    for (const char* doc : bad) {
        Bindings d;
        // Start from a binding that is not a default. A document applied halfway and a fall back
        // to the defaults would both then change the list checked below.
        d.BindKey("throttle", "i");
        EXPECT_NE(d.FromJson(nlohmann::ordered_json::parse(doc)), "") << doc;
        EXPECT_EQ(d.Keys("throttle"), (std::vector<std::string>{"i"})) << doc;  // nothing changed
    }
    // What a document leaves out keeps its default, less what the document gives elsewhere.
    Bindings e;
    // Giving "w" to `nitro` takes it from the defaults of `throttle`, which keeps "up"; otherwise
    // the loaded bindings would break the one-action rule. `menu_up` is in the other group and
    // keeps its "up". A family this build does not know is no error.
    EXPECT_EQ(e.FromJson(nlohmann::ordered_json::parse(R"({"keys": {"nitro": ["w"]}, "pads": {"future": {}}})")), "");
    EXPECT_EQ(e.Keys("nitro"), (std::vector<std::string>{"w"}));
    EXPECT_EQ(e.Keys("throttle"), (std::vector<std::string>{"up"}));
    EXPECT_EQ(e.Keys("menu_up"), (std::vector<std::string>{"up"}));
}

// Each test gets an empty folder of its own, so a file, its backup or a copy set aside by one test
// is never seen by another.
class BindingsFileTest : public ::testing::Test {
protected:
    BindingsFileTest() { log.SetEcho(false); }
    std::string Path() const { return JoinPath(folder.path(), BindingsFile::kFileName); }
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // `Load` that follows.
    void Write(const std::string& file, const std::string& text) { std::ofstream(file) << text; }
    // Lists the damaged files that were put aside, found by the mark in their names. Directory
    // order is not specified, so index the result only when it holds a single entry.
    std::vector<std::string> Aside() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path().string());
        return out;
    }
    test::TempFolder folder;
    Log log;
};

TEST_F(BindingsFileTest, SurviveARestart) {
    {
        BindingsFile file(log);
        Bindings b;
        // The folder is still empty: a missing file is the normal first start and counts as
        // success, not as damage.
        EXPECT_TRUE(file.Load(folder.path(), b));
        b.BindKey("throttle", "i");
        b.BindPad("throttle", PadFamily::PlayStation, "a");
        ASSERT_TRUE(file.Save(b));
    }
    // A second object that shares nothing with the first, which was destroyed with its block. What
    // it loads can only have come from the disk.
    BindingsFile file(log);
    Bindings b;
    EXPECT_TRUE(file.Load(folder.path(), b));
    EXPECT_EQ(b.Keys("throttle"), (std::vector<std::string>{"i"}));
    EXPECT_EQ(b.PadNames("throttle", PadFamily::PlayStation), (std::vector<std::string>{"a"}));
    EXPECT_EQ(b.PadNames("nitro", PadFamily::PlayStation), std::vector<std::string>{});  // a moved to throttle
    EXPECT_EQ(b.PadNames("nitro", PadFamily::Xbox), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(Aside().empty());
}

TEST_F(BindingsFileTest, ADamagedFileIsKeptAsideWithALogLineAndTheDefaultsUsed) {
    // Well-formed JSON that breaks the rule of one action per input, so the damage is found by the
    // bindings and not by the parser.
    const std::string damaged = R"({"keys": {"throttle": ["up"], "brake": ["up"]}})";
    Write(Path(), damaged);
    BindingsFile file(log);
    Bindings b;
    // Gives `b` something other than the defaults, to show that a failed load really puts the
    // defaults in place and does not just leave `b` alone. Nothing was saved before, so there is
    // no backup to use.
    b.BindKey("throttle", "i");
    EXPECT_FALSE(file.Load(folder.path(), b));
    EXPECT_EQ(b.ToJson(), Bindings().ToJson());
    ASSERT_EQ(Aside().size(), 1u);
    EXPECT_EQ(ReadFile(Aside()[0]).value_or(""), damaged);  // kept as it was
    EXPECT_TRUE(log.Contains("The bindings file " + Path() +
                             " cannot be used (\"up\" is bound to both throttle and "
                             "brake); it is kept as " +
                             Aside()[0] + " and the default controls are used"));
    // And not parsable at all: the same.
    Write(Path(), "{\"keys\": ");
    Bindings c;
    EXPECT_FALSE(file.Load(folder.path(), c));
    // The second damaged file gets a name of its own and does not overwrite the first, even though
    // the two come moments apart.
    EXPECT_EQ(Aside().size(), 2u);
}

TEST_F(BindingsFileTest, TheBackupStandsInForADamagedFile) {
    BindingsFile file(log);
    Bindings b;
    // `Save` takes no path, so `Load` has to come first to tell the object which folder it works
    // in.
    file.Load(folder.path(), b);
    b.BindKey("throttle", "i");
    file.Save(b);
    b.BindKey("throttle", "o");
    file.Save(b);  // the backup now holds "i"
    Write(Path(), "garbage");
    Bindings c;
    // The result is false although usable bindings were found: it reports on the main file, not on
    // whether the player's settings were recovered.
    EXPECT_FALSE(file.Load(folder.path(), c));
    EXPECT_EQ(c.Keys("throttle"), (std::vector<std::string>{"i"}));
    EXPECT_EQ(Aside().size(), 1u);
    bool told = false;
    // Only part of the line is matched, as the rest holds the reason for the failure and the name
    // of the copy put aside.
    for (const std::string& line : log.Last(Log::kKeep))
        told = told || line.find("and the backup " + file.backupPath() + " is used instead") != std::string::npos;
    EXPECT_TRUE(told);
}

// Bindings have no action called "jump" and no family called "future". Loading must accept them
// and saving must write them back, or going between builds would lose a player's settings.
TEST_F(BindingsFileTest, WhatThisBuildDoesNotKnowStaysInTheFile) {
    Write(Path(), R"({"format": 1, "keys": {"jump": ["j"], "throttle": ["i"]}, "pads": {"future": {"x": 1}}})");
    BindingsFile file(log);
    Bindings b;
    EXPECT_TRUE(file.Load(folder.path(), b));
    EXPECT_EQ(b.Keys("throttle"), (std::vector<std::string>{"i"}));
    b.BindKey("brake", "k");
    ASSERT_TRUE(file.Save(b));
    // If the file cannot be read, an empty object is parsed instead. The missing entries then come
    // out as null and fail the checks below, where parsing an empty text would throw.
    auto doc = nlohmann::ordered_json::parse(ReadFile(Path()).value_or("{}"));
    EXPECT_EQ(doc["keys"]["jump"], nlohmann::ordered_json::array({"j"}));
    EXPECT_EQ(doc["pads"]["future"]["x"], 1);
    EXPECT_EQ(doc["keys"]["brake"], nlohmann::ordered_json::array({"k"}));
}

}  // namespace
}  // namespace vorn
