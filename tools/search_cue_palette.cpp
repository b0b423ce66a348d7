// vorn_search_cue_palette [--restarts N] [--steps N] [--seed N]: looks for eleven cue colours whose
// closest pair, by CIEDE2000 (Little CMS), is as far apart as it can be for normal sight and under
// full protanopia, deuteranopia and tritanopia (Machado, Oliveira and Fernandes 2009, on linear
// sRGB: the model tests/engine/render/CuePaletteTest.cpp checks the palette with). Each cue keeps
// the lightness it needs where it is drawn (docs/rendering.md, "Cue colours"). Simulated annealing
// from random starts: each step moves one colour and weighs every pair closer than the target.
// Prints the best start's colours in the cues' order and its closest pair; exits 2 for a bad
// command line. The search sees only each cue's lightness limits: which of the light colours
// goes to which text or icon cue is then chosen by meaning.
#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

constexpr int kCues = 11;
const char* const kCueNames[kCues] = {"checkpoint",     "nitro",  "dead zone", "hurdle",         "split ahead",
                                      "split behind",   "locked", "unlocked",  "frame rate low", "frame rate middle",
                                      "frame rate high"};
// The L* (normal sight) each cue may take: the world's four from 20, text and icons on dark
// panels from 55.
const double kLeast[kCues] = {20, 20, 20, 20, 55, 55, 55, 55, 55, 55, 55};
const double kMost[kCues] = {95, 95, 95, 95, 97, 97, 97, 97, 97, 97, 97};

using Matrix = std::array<std::array<double, 3>, 3>;
const Matrix kSight[4] = {
    {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
};
const char* const kSightNames[4] = {"normal", "protanopia", "deuteranopia", "tritanopia"};

using Rgb = std::array<double, 3>;
using Seen = std::array<cmsCIELab, 4>;

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

Seen SeenByAll(const Rgb& srgb) {
    Seen out{};
    double lin[3] = {Linear(srgb[0]), Linear(srgb[1]), Linear(srgb[2])};
    for (int v = 0; v < 4; ++v) {
        double m[3];
        for (int i = 0; i < 3; ++i)
            m[i] = std::clamp(kSight[v][i][0] * lin[0] + kSight[v][i][1] * lin[1] + kSight[v][i][2] * lin[2], 0.0, 1.0);
        cmsCIEXYZ xyz{0.4124564 * m[0] + 0.3575761 * m[1] + 0.1804375 * m[2],
                      0.2126729 * m[0] + 0.7151522 * m[1] + 0.0721750 * m[2],
                      0.0193339 * m[0] + 0.1191920 * m[1] + 0.9503041 * m[2]};
        cmsCIEXYZ white{0.95047, 1.0, 1.08883};
        cmsXYZ2Lab(&white, &out[static_cast<std::size_t>(v)], &xyz);
    }
    return out;
}

double Difference(const cmsCIELab& a, const cmsCIELab& b) { return cmsCIE2000DeltaE(&a, &b, 1, 1, 1); }

bool Allowed(const Seen& s, int cue) { return s[0].L >= kLeast[cue] && s[0].L <= kMost[cue]; }

struct Palette {
    std::array<Rgb, kCues> rgb{};
    std::array<Seen, kCues> seen{};
};

// The closest pair of the palette over the four sights; which two and under which.
double Closest(const Palette& p, int* a, int* b, int* sight) {
    double least = 1e9;
    for (int i = 0; i < kCues; ++i)
        for (int j = i + 1; j < kCues; ++j)
            for (int v = 0; v < 4; ++v) {
                double d = Difference(p.seen[static_cast<std::size_t>(i)][static_cast<std::size_t>(v)],
                                      p.seen[static_cast<std::size_t>(j)][static_cast<std::size_t>(v)]);
                if (d < least) {
                    least = d;
                    *a = i;
                    *b = j;
                    *sight = v;
                }
            }
    return least;
}

// How far one colour falls short of the target against all the others.
double Shortfall(const Palette& p, int cue, const Seen& s, double target) {
    double e = 0;
    for (int j = 0; j < kCues; ++j) {
        if (j == cue) continue;
        for (int v = 0; v < 4; ++v) {
            double d = Difference(s[static_cast<std::size_t>(v)],
                                  p.seen[static_cast<std::size_t>(j)][static_cast<std::size_t>(v)]);
            if (d < target) e += (target - d) * (target - d);
        }
    }
    return e;
}

Palette Anneal(std::mt19937_64& rng, long steps, double target) {
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> gauss(0, 1);
    Palette p;
    for (int i = 0; i < kCues; ++i) {
        auto& rgb = p.rgb[static_cast<std::size_t>(i)];
        do {
            for (double& c : rgb) c = unit(rng);
            p.seen[static_cast<std::size_t>(i)] = SeenByAll(rgb);
        } while (!Allowed(p.seen[static_cast<std::size_t>(i)], i));
    }
    for (long step = 0; step < steps; ++step) {
        double t = static_cast<double>(step) / static_cast<double>(steps);
        double heat = 30 * std::pow(0.01 / 30, t), reach = 0.25 * std::pow(0.02 / 0.25, t);
        int cue = static_cast<int>(rng() % kCues);
        Rgb moved = p.rgb[static_cast<std::size_t>(cue)];
        for (double& c : moved) c = std::clamp(c + reach * gauss(rng), 0.0, 1.0);
        Seen s = SeenByAll(moved);
        if (!Allowed(s, cue)) continue;
        double before = Shortfall(p, cue, p.seen[static_cast<std::size_t>(cue)], target);
        double after = Shortfall(p, cue, s, target);
        if (after <= before || unit(rng) < std::exp((before - after) / heat)) {
            p.rgb[static_cast<std::size_t>(cue)] = moved;
            p.seen[static_cast<std::size_t>(cue)] = s;
        }
    }
    // In the bytes the game keeps.
    for (int i = 0; i < kCues; ++i) {
        for (double& c : p.rgb[static_cast<std::size_t>(i)]) c = std::round(c * 255) / 255;
        p.seen[static_cast<std::size_t>(i)] = SeenByAll(p.rgb[static_cast<std::size_t>(i)]);
    }
    return p;
}

bool Number(const std::string& text, long* out) {
    char* end = nullptr;
    long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || n <= 0) return false;
    *out = n;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long restarts = 8, steps = 300000, seed = 1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        long* into = arg == "--restarts" ? &restarts : arg == "--steps" ? &steps : arg == "--seed" ? &seed : nullptr;
        if (!into || i + 1 >= argc || !Number(argv[i + 1], into)) {
            std::printf("usage: vorn_search_cue_palette [--restarts N] [--steps N] [--seed N]\n");
            return 2;
        }
        ++i;
    }
    std::mt19937_64 rng(static_cast<std::uint64_t>(seed));
    Palette best;
    double bestLeast = -1;
    for (long r = 0; r < restarts; ++r) {
        Palette p = Anneal(rng, steps, 21.5);
        int a = 0, b = 0, v = 0;
        double least = Closest(p, &a, &b, &v);
        std::printf("start %ld: closest pair %.2f\n", r + 1, least);
        if (least > bestLeast) {
            bestLeast = least;
            best = p;
        }
    }
    for (int i = 0; i < kCues; ++i) {
        const Rgb& c = best.rgb[static_cast<std::size_t>(i)];
        std::printf("Rgb(%d, %d, %d)  // %s, L* %.1f\n", static_cast<int>(std::lround(c[0] * 255)),
                    static_cast<int>(std::lround(c[1] * 255)), static_cast<int>(std::lround(c[2] * 255)), kCueNames[i],
                    best.seen[static_cast<std::size_t>(i)][0].L);
    }
    int a = 0, b = 0, v = 0;
    double least = Closest(best, &a, &b, &v);
    std::printf("closest: %s and %s under %s, %.2f\n", kCueNames[a], kCueNames[b], kSightNames[v], least);
    return 0;
}
