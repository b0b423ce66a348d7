#pragma once
// Where the game keeps what must outlive a run: the per-user store, the log, analytics lines.
//
// First match wins:
//   1. the folder given on the command line (--data-dir DIR)
//   2. $VORN_STUNTS_DATA_DIR
//   3. $XDG_DATA_HOME/vorn-stunts (only an absolute XDG_DATA_HOME counts, as the XDG rules say)
//   4. $HOME/.local/share/vorn-stunts
// Empty values count as unset. Resolution reads the environment only through the lookup it is
// given, so it is a pure function that tests drive with a table.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

class Log;

inline constexpr std::string_view kDataDirVariable = "VORN_STUNTS_DATA_DIR";
inline constexpr std::string_view kDataFolderName = "vorn-stunts";

using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

struct DataFolderChoice {
    std::string path;
    std::string source;  // "--data-dir", "VORN_STUNTS_DATA_DIR", "XDG_DATA_HOME" or "HOME"
};

// Empty when there is nothing to go on (no override, no usable variable).
std::optional<DataFolderChoice> ResolveDataFolder(std::string_view overrideDir, const EnvLookup& env);

// The process environment, for play.
std::optional<std::string> ProcessEnvironment(std::string_view name);

// Resolves, creates the folder and logs which one is used. Empty (with an error line) when no folder
// can be resolved or created; the caller then keeps everything in memory for the run. A folder that
// was asked for and cannot be made is not swapped for another one behind the player's back.
std::optional<std::string> PrepareDataFolder(std::string_view overrideDir, Log& log,
                                             const EnvLookup& env = ProcessEnvironment);

}  // namespace vorn
