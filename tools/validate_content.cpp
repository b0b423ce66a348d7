// vorn_validate_content [content-dir]: checks every designer file of content/ (schema, references,
// tags, each mode's signature, reachable finishes, economy) and prints one line per problem.
// Exits 0 when the content is good, 1 when it is not.
#include <cstdlib>
#include <iostream>

#include "engine/Engine.h"
#include "engine/time/Clock.h"
#include "game/scenes/ContentValidator.h"

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
        std::cout << "usage: vorn_validate_content [content-dir]\n";
        return argc == 2 ? 0 : 2;
    }
    if (argc == 2) setenv("VORN_STUNTS_CONTENT_DIR", argv[1], 1);
    vorn::ManualClock clock;
    int result = 0;
    {
        vorn::Engine engine(clock);
        engine.log.SetEcho(false);
        auto problems = vorn::ContentValidator::ValidateAll();
        for (const auto& p : problems) std::cout << p << '\n';
        std::cout << (problems.empty() ? "content: all good\n" : "content: " + std::to_string(problems.size()) + " problems\n");
        result = problems.empty() ? 0 : 1;
        engine.Shutdown();
    }
    return result;
}
