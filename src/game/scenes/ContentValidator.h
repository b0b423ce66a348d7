#pragma once
// Checks the designer data of content/ as a whole: every file's schema, the references between
// files (level lists to layouts, level-selection counts and skies to the lists, vehicles), the
// economy, and for every level its tags, its mode's signature, that the finish can be reached
// from the spawn, and its medal times. Each level is laid with the level loader in a scene of the running engine, so
// what is checked is what the game builds. Used by tools/validate_content and the content tests.
#include <string>
#include <vector>

namespace vorn {

struct LevelLayout;

class ContentValidator {
public:
    // Every problem of the content folder (Content::Folder()), one message each; empty when good.
    // Needs a running engine (Engine::Current()); loads scenes of its own.
    static std::vector<std::string> ValidateAll();
    // The checks of one layout that need no engine: signature of its mode and reachability.
    static void CheckLayout(int mode, const LevelLayout& layout, std::vector<std::string>& problems);
    // The checks of a laid level in the active scene: every tag, the racing line, the route.
    static void CheckBuiltLevel(int mode, const LevelLayout& layout, std::vector<std::string>& problems);

    // How alike two layouts are, from 0 (nothing in common) to 1 (the same): one minus the edit
    // distance between their element sequences (ElementSequence), over the longer one's length.
    static float Likeness(const LevelLayout& a, const LevelLayout& b);
    // A layout's road elements, hurdles, pads and swings in driving order, each with its main
    // values binned ("curve R90 r45 b10", "spiral L2 up", "gap 16 drop 6", "hurdle moving");
    // straights only join them and are left out.
    static std::vector<std::string> ElementSequence(const LevelLayout& layout);
    // Layouts of one mode more alike than kMaxLikeness are near-copies: one problem per pair,
    // naming both files.
    static constexpr float kMaxLikeness = 0.7f;
    // Every kind of step the builder lays is used by at least one of `layouts` (all the shipped
    // levels): one problem per unused kind, naming it.
    static void CheckEveryKindUsed(const std::vector<LevelLayout>& layouts, std::vector<std::string>& problems);
    static void CheckVariety(const std::vector<LevelLayout>& layouts, std::vector<std::string>& problems);
};

}  // namespace vorn
