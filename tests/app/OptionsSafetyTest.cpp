// Command lines that used to be taken quietly: an empty data folder (the player's real one), an
// endless wait, a folder as a script, service addresses long enough to crash the HTTP library.
#include <gtest/gtest.h>

#include "app/Options.h"

namespace vorn {
namespace {

TEST(OptionsSafety, MistakesAreClearErrors) {
    std::string huge = "http://127.0.0.1/" + std::string(15000, 'a');
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    std::vector<Case> cases = {
        {{"--data-dir", ""}, "--data-dir needs a folder name, not an empty one"},
        {{"--screenshot", "a.png", "--after", "inf"}, "--after needs a number of seconds, not 'inf'"},
        {{"--screenshot", "a.png", "--after", "nan"}, "--after needs a number of seconds, not 'nan'"},
        {{"--screenshot", "a.png", "--after", "1e400"}, "--after needs a number of seconds, not '1e400'"},
        {{"--script", "/"}, "--script: / is a folder, not a script"},
        {{"--script", ""}, "--script needs a file name, not an empty one"},
        {{"--remote-config-url", huge}, "--remote-config-url: the address is longer than 2048 characters"},
        {{"--analytics-url", huge}, "--analytics-url: the address is longer than 2048 characters"},
        {{"--analytics-url", "ftp://x/"}, "--analytics-url: the address must start with http:// or https://"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back().substr(0, 20));
        EXPECT_EQ(ParseOptions(c.args).error, c.error);
    }
    // Within the limits all is well.
    EXPECT_EQ(ParseOptions({"--data-dir", "/tmp/x", "--analytics-url", "http://127.0.0.1:9/" + std::string(1900, 'a'),
                            "--screenshot", "a.png", "--after", "2.5"})
                  .error,
              "");
}

}  // namespace
}  // namespace vorn
