/*
 * Turns the words of the command line into an AppOptions and holds the help text. ParseOptions
 * walks the arguments once, left to right; the first bad one fills the error and ends the walk,
 * with the options read so far left in the result, so a caller must look at the error first.
 * Values are checked by the small helpers here or by the parsers of the settings they belong to,
 * and the error names the option at fault. Rules that join several options wait until the walk is
 * over, because options may come in any order.
 */
#include "app/Options.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>

#include "engine/render/GraphicsSettings.h"
#include "game/presentation/UiScaleSetting.h"
#include "services/ads/AdSimSettings.h"
#include "services/http/HttpAddress.h"

namespace vorn {

namespace {
// Takes the whole string as one number or refuses it.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    // from_chars stops at the first character that does not fit and skips no leading space, so the
    // end pointer has to be compared too: "720" passes, while "720p", " 720" and "" fail. A number
    // too large for T comes back as an error code, not as a wrapped value.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Reads a finite number of seconds, zero or more. out may already be overwritten when this returns
// false, so it counts only after true.
bool ParseSeconds(const std::string& s, double& out) {
    // stod throws when there is no number at all or it is out of range; both end as a plain false.
    try {
        size_t used = 0;
        // stod is content with a leading number, and used tells how much it took: for "1.5s" that
        // is 3 of 4 characters, so the text is refused.
        out = std::stod(s, &used);
        // "inf" and "nan" read as numbers, but no run waits for ever.
        return used == s.size() && std::isfinite(out) && out >= 0;
    } catch (...) {
        return false;
    }
}
// A script is a file to read (or a FIFO to read from): a folder or an empty name is a mistake.
std::string ScriptProblem(const std::string& path) {
    if (path.empty()) return "--script needs a file name, not an empty one";
    // A lone dash means standard input, so there is no path to look at; a file really called that
    // can still be given as "./-".
    if (path == "-") return {};
    // A missing file is found when the run starts; a folder would read as an empty script.
    struct stat st {};
    // Only a path that exists and is a folder is refused; when stat fails the name passes.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return "--script: " + path + " is a folder, not a script";
    return {};
}
}  // namespace

std::string UsageText() {
    // A raw string, so the line breaks and columns here are the ones the user sees. It is kept by
    // hand: an option added to ParseOptions needs its line here as well.
    return R"(usage: vornstunts [options]

  (no options)                 play the game in a window
  --headless                   no window: the demo plays through the menus and one level
  --fast                       run on the manual clock as fast as the machine allows
  --script FILE|-              drive the game from a script file or standard input (headless,
                               unless --window is given)
  --window                     play in a window even with --script: the script drives the
                               window, its drawing and its sound, and its end ends the run
  --screenshot OUT.png         render offscreen and save a PNG (with --scene NAME, --after SECONDS;
                               a --script runs on that scene before the picture is taken)
  --replay FILE                re-simulate a recorded run headless and print its outcome as one JSON line
  --size WIDTHxHEIGHT          window or screenshot size (default 1280x720)
  --data-dir DIR               where saves, settings and the log live
  --memory-mb N                pretend the machine has N MB of memory
  --offline                    pretend there is no network
  --seed N                     seed for every random choice, the game's and the simulated services'
  --ads-sim SETTINGS           simulated ad networks, e.g. fill=1,latency=0.5,rewarded=completed
  --remote-config-url URL      where the remote ad switches are fetched from
  --analytics-url URL          HTTP collector for analytics events
  --start-scene NAME           start in this scene instead of the first one
  --benchmark FILE             play a recorded run (a replay file, re-simulated exactly) or a script
                               (e.g. gt-level-1, from content/benchmarks/) in a window, or offscreen
                               without a display, and print its frame pacing as one JSON line
  --graphics low|medium|high   draw with that preset's look for this run (the stored settings stay)
  --ui-scale PERCENT           the UI at that scale, 75 to 200, for this run (the stored setting stays)
  --version                    print the version and exit
  --help                       print this text and exit

Script lines: wait SECONDS | frames N | click NAME | input throttle|brake|left|right|nitro on|off
              key KEY down|up | pad BUTTON down|up | pad AXIS VALUE | pad family NAME
              bind ACTION key|pad NAME | bind reset
              type NAME TEXT | state | expect PATH VALUE | quit   (# comments)
              drive autopilot|eyes|off   (the player's car to the autopilot, to the driver that
                                          sees only the road, or back to the inputs)
)";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    // An alias into the result, so what is set through o is returned with r on every path.
    AppOptions& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option as its value. Another option there, or the end of
        // the line, counts as a missing value: "--script --fast" reports that --script needs one.
        // A single dash in front is let through, so "-" and negative numbers reach the option's
        // own check.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || (args[i + 1].rfind("--", 0) == 0 && args[i + 1] != "-")) {
                r.error = a + " needs a value";
                return false;
            }
            // Moves the walk past the value, or the loop would read it next as an option of its
            // own.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--window")
            o.window = true;
        else if (a == "--fast")
            o.fast = true;
        else if (a == "--offline")
            o.offline = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--script") {
            if (!value(v)) return r;
            // The problem text already names the option, so it goes into the error unchanged.
            if (std::string why = ScriptProblem(v); !why.empty()) {
                r.error = why;
                return r;
            }
            o.script = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return r;
            o.screenshot = v;
        } else if (a == "--replay") {
            if (!value(v)) return r;
            o.replay = v;
        } else if (a == "--scene") {
            if (!value(v)) return r;
            o.scene = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return r;
            // An empty name would quietly mean the player's own data folder.
            if (v.empty()) {
                r.error = "--data-dir needs a folder name, not an empty one";
                return r;
            }
            o.dataDir = v;
        } else if (a == "--ads-sim") {
            if (!value(v)) return r;
            // A throwaway object that only tests the text; what is kept is the string itself, to
            // be applied again later.
            AdSimSettings probe;
            if (std::string why = probe.Apply(v); !why.empty()) {
                r.error = "--ads-sim: " + why;
                return r;
            }
            o.adsSim = v;
        } else if (a == "--remote-config-url" || a == "--analytics-url") {
            if (!value(v)) return r;
            std::string why;
            // Parsed only to learn whether the address is well formed; the parts are dropped and
            // the text is stored.
            if (!HttpAddress::Parse(v, &why)) {
                r.error = a + ": " + why;
                return r;
            }
            (a == "--analytics-url" ? o.analyticsUrl : o.remoteConfigUrl) = v;
        } else if (a == "--start-scene") {
            if (!value(v)) return r;
            o.startScene = v;
        } else if (a == "--benchmark") {
            if (!value(v)) return r;
            o.benchmark = v;
        } else if (a == "--graphics") {
            if (!value(v)) return r;
            // Only whether the name is a known preset matters here; the name is stored, not the
            // preset.
            if (!GraphicsSettings::ParsePreset(v)) {
                r.error = "--graphics needs low, medium or high, not '" + v + "'";
                return r;
            }
            o.graphics = v;
        } else if (a == "--ui-scale") {
            if (!value(v)) return r;
            int percent = 100;
            if (!UiScaleSetting::Parse(v, &percent)) {
                r.error = "--ui-scale needs a whole percent from 75 to 200, not '" + v + "'";
                return r;
            }
            o.uiScale = percent;
        } else if (a == "--after") {
            if (!value(v)) return r;
            // Writes straight into the options, which is harmless on failure because the error
            // ends the walk.
            if (!ParseSeconds(v, o.after)) {
                r.error = "--after needs a number of seconds, not '" + v + "'";
                return r;
            }
        } else if (a == "--size") {
            if (!value(v)) return r;
            // For "1280x720" x is 4, which gives "1280" and "720". With "1280x720x2" the second
            // part is "720x2", which ParseNumber refuses, and "x720" fails on its empty width.
            auto x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                w < 16 || h < 16 || w > 8192 || h > 8192) {
                r.error = "--size needs WIDTHxHEIGHT between 16 and 8192, not '" + v + "'";
                return r;
            }
            // Stored only once both numbers have passed, so the size is never half set; without
            // this option both stay 0, which stands for the default.
            o.width = w;
            o.height = h;
        } else if (a == "--memory-mb") {
            if (!value(v)) return r;
            int n = 0;
            if (!ParseNumber(v, n) || n <= 0) {
                r.error = "--memory-mb needs a positive whole number, not '" + v + "'";
                return r;
            }
            o.memoryMb = n;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            // Unsigned, so from_chars refuses a minus sign instead of wrapping "-1" round to a
            // huge seed. Zero is a valid seed.
            unsigned n = 0;
            if (!ParseNumber(v, n)) {
                r.error = "--seed needs a whole number, not '" + v + "'";
                return r;
            }
            o.seed = n;
        } else {
            // Stray words land here too, since no option is read by position.
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // Checked after the loop so that the clash is found whichever option came first.
    if (o.window && (o.headless || o.screenshot)) {
        r.error = "--window cannot be used with --headless or --screenshot";
        return r;
    }
    // A script runs without a window unless one is asked for, or drives the scene a screenshot
    // is taken of.
    if (o.script && !o.headless && !o.screenshot && !o.window) o.headless = true;
    return r;
}

}  // namespace vorn
