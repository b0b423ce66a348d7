// The colour-blind safe palette keeps every two cues apart under protanopia, deuteranopia and
// tritanopia: the colours seen through Machado, Oliveira and Fernandes' (2009) simulation at full
// severity, in linear RGB, differ by a CIEDE2000 of at least 20 for every pair of the eleven, and
// each cue still stands out from what it is drawn on.
// The differences come from Little CMS, checked first against Sharma, Wu and Dalal's (2005) pairs.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/CuePalette.h"
#include "support/SceneFixture.h"

namespace vorn {
namespace {

struct SharmaPair {
    double l1, a1, b1, l2, a2, b2, dE;
};

// Sharma, Wu and Dalal, "The CIEDE2000 color-difference formula: implementation notes,
// supplementary test data, and mathematical observations", Table 1.
const SharmaPair kSharma[] = {
    {50.0000, 2.6772, -79.7751, 50.0000, 0.0000, -82.7485, 2.0425},
    {50.0000, 3.1571, -77.2803, 50.0000, 0.0000, -82.7485, 2.8615},
    {50.0000, 2.8361, -74.0200, 50.0000, 0.0000, -82.7485, 3.4412},
    {50.0000, -1.3802, -84.2814, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, -1.1848, -84.8006, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, -0.9009, -85.5211, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, 0.0000, 0.0000, 50.0000, -1.0000, 2.0000, 2.3669},
    {50.0000, -1.0000, 2.0000, 50.0000, 0.0000, 0.0000, 2.3669},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0009, 7.1792},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0010, 7.1792},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0011, 7.2195},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0012, 7.2195},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0009, -2.4900, 4.8045},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0010, -2.4900, 4.8045},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0011, -2.4900, 4.7461},
    {50.0000, 2.5000, 0.0000, 50.0000, 0.0000, -2.5000, 4.3065},
    {50.0000, 2.5000, 0.0000, 73.0000, 25.0000, -18.0000, 27.1492},
    {50.0000, 2.5000, 0.0000, 61.0000, -5.0000, 29.0000, 22.8977},
    {50.0000, 2.5000, 0.0000, 56.0000, -27.0000, -3.0000, 31.9030},
    {50.0000, 2.5000, 0.0000, 58.0000, 24.0000, 15.0000, 19.4535},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.1736, 0.5854, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.2972, 0.0000, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 1.8634, 0.5757, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.2592, 0.3350, 1.0000},
    {60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387, 1.2644},
    {63.0109, -31.0961, -5.8663, 62.8187, -29.7946, -4.0864, 1.2630},
    {61.2901, 3.7196, -5.3901, 61.4292, 2.2480, -4.9620, 1.8731},
    {35.0831, -44.1164, 3.7933, 35.0232, -40.0716, 1.5901, 1.8645},
    {22.7233, 20.0904, -46.6940, 23.0331, 14.9730, -42.5619, 2.0373},
    {36.4612, 47.8580, 18.3852, 36.2715, 50.5065, 21.2231, 1.4146},
    {90.8027, -2.0831, 1.4410, 91.1528, -1.6435, 0.0447, 1.4441},
    {90.9257, -0.5406, -0.9208, 88.6381, -0.8985, -0.7239, 1.5381},
    {6.7747, -0.2908, -2.4247, 5.8714, -0.0985, -2.2286, 0.6377},
    {2.0776, 0.0795, -1.1350, 0.9033, -0.0636, -0.5514, 0.9082},
};

double DeltaE2000(const cmsCIELab& x, const cmsCIELab& y) { return cmsCIE2000DeltaE(&x, &y, 1, 1, 1); }

TEST(CieDe2000, MatchesThePublishedPairs) {
    for (const SharmaPair& p : kSharma) {
        cmsCIELab x{p.l1, p.a1, p.b1}, y{p.l2, p.a2, p.b2};
        EXPECT_NEAR(DeltaE2000(x, y), p.dE, 1e-4)
            << p.l1 << " " << p.a1 << " " << p.b1 << " / " << p.l2 << " " << p.a2 << " " << p.b2;
        EXPECT_NEAR(DeltaE2000(y, x), p.dE, 1e-4) << "the difference is symmetric";
    }
}

// Machado, Oliveira and Fernandes (2009), severity 1.0, on linear RGB.
using CueMatrix = std::array<std::array<double, 3>, 3>;
struct CueVision {
    const char* name;
    CueMatrix m;
};
const CueVision kCueVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

double SrgbToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// An sRGB colour as a viewer with that vision sees it, in CIELAB (D65).
cmsCIELab SeenBy(const glm::vec4& srgb, const CueVision& v) {
    double lin[3] = {SrgbToLinear(srgb.r), SrgbToLinear(srgb.g), SrgbToLinear(srgb.b)}, sim[3];
    for (int i = 0; i < 3; ++i)
        sim[i] = std::clamp(v.m[i][0] * lin[0] + v.m[i][1] * lin[1] + v.m[i][2] * lin[2], 0.0, 1.0);
    cmsCIEXYZ xyz{0.4124564 * sim[0] + 0.3575761 * sim[1] + 0.1804375 * sim[2],
                  0.2126729 * sim[0] + 0.7151522 * sim[1] + 0.0721750 * sim[2],
                  0.0193339 * sim[0] + 0.1191920 * sim[1] + 0.9503041 * sim[2]};
    cmsCIEXYZ white{0.95047, 1.0, 1.08883};
    cmsCIELab lab;
    cmsXYZ2Lab(&white, &lab, &xyz);
    return lab;
}

TEST(CieDe2000, TheSimulationsKeepGreysAndLoseWhatEachVisionLoses) {
    // Every simulation keeps neutral greys where they are.
    for (const CueVision& v : kCueVisions)
        for (float g : {0.2f, 0.5f, 0.9f}) {
            glm::vec4 grey(g, g, g, 1);
            EXPECT_LT(DeltaE2000(SeenBy(grey, kCueVisions[0]), SeenBy(grey, v)), 1.0) << v.name << " " << g;
        }
    // The classic confusions: red and green of like lightness without the red or the green cones,
    // blue and green without the blue ones; each stays clear to the other visions.
    glm::vec4 red(0.8f, 0.3f, 0.2f, 1), green(0.45f, 0.5f, 0.2f, 1);
    EXPECT_LT(DeltaE2000(SeenBy(red, kCueVisions[1]), SeenBy(green, kCueVisions[1])), 12);
    EXPECT_LT(DeltaE2000(SeenBy(red, kCueVisions[2]), SeenBy(green, kCueVisions[2])), 12);
    EXPECT_GT(DeltaE2000(SeenBy(red, kCueVisions[0]), SeenBy(green, kCueVisions[0])), 30);
}

// The cues that are on screen together and must be told apart.
struct CuesTogether {
    const char* where;
    std::vector<Cue> cues;
};
const CuesTogether kCuesTogether[] = {
    {"the track", {Cue::CheckPoint, Cue::Nitro, Cue::DeadZone, Cue::Hurdle}},
    {"the split", {Cue::SplitAhead, Cue::SplitBehind}},
    {"level cards", {Cue::Locked, Cue::Unlocked}},
    {"the frame-rate counter", {Cue::FpsLow, Cue::FpsMid, Cue::FpsHigh}},
};

// The smallest difference between two cues shown together, under every vision; where it is.
double ClosestCuePair(const std::array<glm::vec4, kCueCount>& palette, std::string* which) {
    double least = 1e9;
    for (const CuesTogether& t : kCuesTogether)
        for (std::size_t i = 0; i < t.cues.size(); ++i)
            for (std::size_t j = i + 1; j < t.cues.size(); ++j)
                for (const CueVision& v : kCueVisions) {
                    glm::vec4 a = palette[static_cast<std::size_t>(t.cues[i])];
                    glm::vec4 b = palette[static_cast<std::size_t>(t.cues[j])];
                    double d = DeltaE2000(SeenBy(a, v), SeenBy(b, v));
                    if (d < least) {
                        least = d;
                        which->assign(CuePalette::Name(t.cues[i]));
                        which->append(" and ").append(CuePalette::Name(t.cues[j]));
                        which->append(" (").append(t.where).append(") under ").append(v.name);
                    }
                }
    return least;
}

// The smallest difference between any two of the cues, under every vision; which two and where.
double ClosestOfAll(const std::array<glm::vec4, kCueCount>& palette, std::string* which) {
    double least = 1e9;
    for (int i = 0; i < kCueCount; ++i)
        for (int j = i + 1; j < kCueCount; ++j)
            for (const CueVision& v : kCueVisions) {
                double d = DeltaE2000(SeenBy(palette[static_cast<std::size_t>(i)], v),
                                      SeenBy(palette[static_cast<std::size_t>(j)], v));
                if (d < least) {
                    least = d;
                    which->assign(CuePalette::Name(static_cast<Cue>(i)));
                    which->append(" and ").append(CuePalette::Name(static_cast<Cue>(j))).append(" under ");
                    which->append(v.name);
                }
            }
    return least;
}

TEST(CuePalette, TheColourBlindSafePaletteKeepsEveryPairApart) {
    std::string which;
    double least = ClosestOfAll(CuePalette::ColourBlindSafe(), &which);
    EXPECT_GE(least, 20.0) << which << ": " << least;
    // Shown together or not: the cues a screen shows change as the game grows.
    EXPECT_GE(ClosestCuePair(CuePalette::ColourBlindSafe(), &which), least);
}

TEST(CuePalette, ClosestOfAllFindsAPairNoScreenShowsTogether) {
    // A safe palette but for the nitro crystal, which takes the split ahead's colour: the two are
    // never in one group, so only the all-pairs check sees it.
    std::array<glm::vec4, kCueCount> p = CuePalette::ColourBlindSafe();
    p[static_cast<std::size_t>(Cue::Nitro)] = p[static_cast<std::size_t>(Cue::SplitAhead)];
    std::string which;
    EXPECT_GE(ClosestCuePair(p, &which), 20.0);
    EXPECT_LT(ClosestOfAll(p, &which), 1.0);
    EXPECT_EQ(which, "nitro and split ahead under normal");
}

// WCAG's contrast ratio of two sRGB colours (1 to 21).
double CueContrast(const glm::vec4& x, const glm::vec4& y) {
    auto luminance = [](const glm::vec4& c) {
        return 0.2126 * SrgbToLinear(c.r) + 0.7152 * SrgbToLinear(c.g) + 0.0722 * SrgbToLinear(c.b);
    };
    double a = luminance(x) + 0.05, b = luminance(y) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

glm::vec4 Over(const glm::vec4& top, const glm::vec3& under) {
    return glm::vec4(glm::mix(under, glm::vec3(top), top.a), 1);
}

// Where each cue is drawn, and what is behind it there.
struct CueBackdrop {
    Cue cue;
    const char* what;
    glm::vec4 behind;
};
const glm::vec4 kCardColour{0.22f, 0.36f, 0.66f, 1};  // the level cards' face
const CueBackdrop kCueBackdrops[] = {
    // The split and the frame rate on their halo, at its palest (over a white sky).
    {Cue::SplitAhead, "the text's halo", Over(CuePalette::kHalo, glm::vec3(1))},
    {Cue::SplitBehind, "the text's halo", Over(CuePalette::kHalo, glm::vec3(1))},
    {Cue::FpsLow, "the text's halo", Over(CuePalette::kHalo, glm::vec3(1))},
    {Cue::FpsMid, "the text's halo", Over(CuePalette::kHalo, glm::vec3(1))},
    {Cue::FpsHigh, "the text's halo", Over(CuePalette::kHalo, glm::vec3(1))},
    {Cue::Locked, "a locked card", glm::vec4(glm::vec3(kCardColour) * 0.8f, 1)},
    {Cue::Unlocked, "an open card", kCardColour},
    {Cue::CheckPoint, "a pale sky", {0.8f, 0.87f, 0.95f, 1}},
    {Cue::DeadZone, "the curbs' white blocks", {0.96f, 0.96f, 0.96f, 1}},
};

TEST(CuePalette, EachSafeCueReadsOnWhatItIsDrawnOn) {
    // WCAG's 3:1, the least for large text and for the parts of a picture that carry meaning.
    for (const CueBackdrop& b : kCueBackdrops)
        EXPECT_GE(CueContrast(CuePalette::ColourBlindSafe()[static_cast<std::size_t>(b.cue)], b.behind), 3.0)
            << CuePalette::Name(b.cue) << " on " << b.what;
}

TEST(CuePalette, TheStandardPaletteIsNotSafeWhichIsWhyTheOptionExists) {
    // Green and red splits, green and yellow frame rates: fine for most, not for everyone.
    std::string which;
    EXPECT_LT(ClosestCuePair(CuePalette::Standard(), &which), 20.0);
}

class CuePaletteChoice : public test::SceneFixture {};

TEST_F(CuePaletteChoice, FollowsThePlayersSettingInThePerUserStore) {
    EXPECT_FALSE(CuePalette::SafeChosen()) << "standard until chosen";
    EXPECT_EQ(CuePalette::Of(Cue::SplitAhead), CuePalette::Standard()[static_cast<std::size_t>(Cue::SplitAhead)]);
    CuePalette::Choose(true);
    EXPECT_EQ(engine.prefs.GetInt(CuePalette::kKey, 0), 1);
    EXPECT_EQ(CuePalette::Of(Cue::SplitAhead),
              CuePalette::ColourBlindSafe()[static_cast<std::size_t>(Cue::SplitAhead)]);
    CuePalette::Choose(false);
    EXPECT_EQ(CuePalette::Of(Cue::Hurdle), CuePalette::Standard()[static_cast<std::size_t>(Cue::Hurdle)]);
}

}  // namespace
}  // namespace vorn
