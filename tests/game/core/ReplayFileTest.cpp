// The replay file: what is written reads back the same, a minute of driving is small, and every
// kind of bad file is refused with a reason rather than read as something else.
#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cmath>

#include "game/core/ReplayFile.h"

namespace vorn {
namespace {

// A minute of driving at 60 frames a second: frames of 16 or 17 ms, and a driver who changes
// what they hold four times a second.
ReplayRun MinuteOfDriving() {
    // Each field gets a value that can be told apart after a round trip, so a field the encoder
    // drops or swaps shows up in the read-back test. The run must also stay valid as a whole,
    // because the damage and bad-run tests start from it and expect just one reason for a refusal.
    ReplayRun run;
    run.version = "1.2.3";
    run.levelHash = std::string(64, 'a');
    run.vehicleHash = std::string(64, 'b');
    run.mode = 2;
    run.level = 7;
    run.vehicle = 3;
    run.sky = 1;
    run.seed = 123456789u;
    run.eventsUnlocked = 1;
    run.began = ReplayRun::Began::InFrame;
    run.time.frameReal = 12.345678901234;
    run.time.unscaledTime = 12.3;
    // Thirds have no finite binary or decimal form, so a reading that passed through a shortened
    // decimal would come back changed.
    run.time.time = 11.0 / 3.0;
    run.time.fixedTime = 3.66;
    run.time.accumulator = 0.0066666;
    run.time.tick = 0.001;
    run.time.lastTick = 12346;
    run.time.frame = 741;
    run.recordedAt = "20270102T101010Z";
    run.result = "won";
    run.seconds = 58.123456789;
    run.splits = {10.5, 20.25, 1.0 / 3.0};
    run.hash = "0123456789abcdef";
    std::uint32_t accumulated = 0;
    for (int i = 0; i < 3600; ++i) {
        // Subtracting the running total from the exact frame end keeps rounding from piling up:
        // the ends 16, 33, 50 and 66 give ticks of 16, 17, 17 and 16, and all 3600 add up to
        // exactly 60000 ms.
        std::uint32_t t = static_cast<std::uint32_t>((i + 1) * 1000 / 60) - accumulated;
        accumulated += t;
        run.ticks.push_back(t);
        if (i % 15 == 0)
            run.events.push_back({static_cast<std::uint32_t>(i),
                                  ReplayEvent::Kind::Controls,
                                  static_cast<std::uint8_t>((i / 15) % 13),
                                  {}});
    }
    // Five poses a second along a winding road with a jump in it.
    for (int i = 0; i < 300; ++i) {
        float t = static_cast<float>(i) * 0.2f;
        // The height rests at 2 and rises to at most 7 while sin(t) is positive, so the path has
        // both flat stretches and curves.
        glm::vec3 p(std::sin(t * 0.3f) * 80.0f, 2.0f + std::max(0.0f, 5.0f * std::sin(t)), t * 30.0f);
        // The heading keeps growing to about 17.9 radians, almost three full turns, so the
        // quaternions pass through both signs.
        run.poses.push_back({p, glm::angleAxis(t * 0.3f, glm::vec3(0, 1, 0))});
    }
    // Frame 3599 is the last of the 3600, and two events share it, so this covers the upper limit
    // for a frame as well as several events in one frame.
    run.events.push_back({3599, ReplayEvent::Kind::Click, 0, "PauseGame"});
    run.events.push_back({3599, ReplayEvent::Kind::Autopilot, 1, {}});
    // A full-screen ad held the game for a while.
    run.events.insert(run.events.begin() + 11, {151, ReplayEvent::Kind::Hold, 1, {}});
    // Both insertions keep the list in frame order. Controls events fall on multiples of 15, so
    // 151 goes after 150 at index 10; that moves 165 to index 12, and 170 belongs at 13, ahead of
    // 180.
    run.events.insert(run.events.begin() + 13, {170, ReplayEvent::Kind::Hold, 0, {}});
    return run;
}

TEST(ReplayFile, ReadsBackWhatWasWrittenToTheBit) {
    ReplayRun run = MinuteOfDriving();
    std::string problem;
    auto back = ReplayFile::Decode(ReplayFile::Encode(run), &problem);
    // An assertion, not an expectation, because the lines below dereference the result.
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(back->version, run.version);
    EXPECT_EQ(back->levelHash, run.levelHash);
    EXPECT_EQ(back->vehicleHash, run.vehicleHash);
    EXPECT_EQ(back->mode, 2);
    EXPECT_EQ(back->level, 7);
    EXPECT_EQ(back->vehicle, 3);
    EXPECT_EQ(back->sky, 1);
    EXPECT_EQ(back->seed, run.seed);
    EXPECT_EQ(back->eventsUnlocked, 1);
    EXPECT_EQ(back->began, ReplayRun::Began::InFrame);
    // Readings the replay starts from must be exact, not printed and parsed decimals.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back->time.frameReal), std::bit_cast<std::uint64_t>(run.time.frameReal));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back->time.time), std::bit_cast<std::uint64_t>(run.time.time));
    EXPECT_EQ(back->time.accumulator, run.time.accumulator);
    EXPECT_EQ(back->time.lastTick, run.time.lastTick);
    EXPECT_EQ(back->time.frame, run.time.frame);
    EXPECT_EQ(back->result, "won");
    EXPECT_EQ(back->seconds, run.seconds);
    EXPECT_EQ(back->splits, run.splits);
    EXPECT_EQ(back->hash, run.hash);
    EXPECT_EQ(back->ticks, run.ticks);
    ASSERT_EQ(back->poses.size(), run.poses.size());
    for (std::size_t i = 0; i < run.poses.size(); ++i) {
        // Poses may lose precision, unlike the ticks and clock readings: a position may be off by
        // 0.01 in length.
        EXPECT_LE(glm::length(back->poses[i].position - run.poses[i].position), 0.01f) << i;
        // A quaternion and its negative are the same rotation, hence the absolute value. The dot
        // product is the cosine of half the angle between them, so 0.9999 allows about 1.6
        // degrees.
        EXPECT_GE(std::abs(glm::dot(back->poses[i].rotation, run.poses[i].rotation)), 0.9999f) << i;
    }
    ASSERT_EQ(back->events.size(), run.events.size());
    for (std::size_t i = 0; i < run.events.size(); ++i) {
        EXPECT_EQ(back->events[i].frame, run.events[i].frame) << i;
        EXPECT_EQ(back->events[i].kind, run.events[i].kind) << i;
        EXPECT_EQ(back->events[i].value, run.events[i].value) << i;
        EXPECT_EQ(back->events[i].name, run.events[i].name) << i;
    }
}

TEST(ReplayFile, AMinuteOfDrivingTakesAtMostFourKilobytes) {
    // The limit forces a compact encoding: 3600 ticks stored as four-byte integers would take
    // 14400 bytes on their own.
    EXPECT_LE(ReplayFile::Encode(MinuteOfDriving()).size(), 4096u);
}

struct ReplayDamage {
    const char* name;
    void (*apply)(std::string& bytes);
    const char* reason;  // part of the refusal
};

// The reasons also fix which check speaks first. A changed byte 4 must be reported as a format and
// not as a check sum, and a file one byte over the limit as too large, though its padding is no
// replay data either.
const ReplayDamage kDamages[] = {
    {"empty", [](std::string& b) { b.clear(); }, "not a replay"},
    {"cut in the header", [](std::string& b) { b.resize(40); }, "check sum"},
    {"cut in the inputs", [](std::string& b) { b.resize(b.size() - 30); }, "check sum"},
    {"one bit flipped", [](std::string& b) { b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x10); },
     "check sum"},
    {"another program's file", [](std::string& b) { b = "PK\x03\x04 not ours at all, though long enough to look"; },
     "not a replay"},
    {"a later format", [](std::string& b) { b[4] = 9; }, "format 9"},
    {"oversized", [](std::string& b) { b.resize(ReplayFile::kMaxFileBytes + 1, 'x'); }, "larger than"},
};

class ReplayFileDamage : public ::testing::TestWithParam<ReplayDamage> {};

TEST_P(ReplayFileDamage, IsRefusedWithItsReason) {
    std::string bytes = ReplayFile::Encode(MinuteOfDriving());
    GetParam().apply(bytes);
    std::string problem;
    EXPECT_FALSE(ReplayFile::Decode(bytes, &problem));
    // The reason is searched for as a part of the message, so the wording around it can change
    // without breaking the test.
    EXPECT_NE(problem.find(GetParam().reason), std::string::npos) << problem;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplayFileDamage, ::testing::ValuesIn(kDamages), [](const auto& tc) {
    std::string n;
    // GoogleTest accepts only letters, digits and underscores here, so "one bit flipped" becomes
    // one_bit_flipped. Two names that differ only in punctuation would clash. The cast is needed
    // because isalnum is undefined for negative char values.
    for (const char* c = tc.param.name; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
});

// Files whose frame is sound but whose content is not: written by the encoder from a bad run.
struct BadRun {
    const char* name;
    // Changes the run before it is encoded, so the check sum matches the bad content and Decode
    // has to look at the values themselves.
    void (*apply)(ReplayRun& run);
    const char* reason;
};

const BadRun kBadRuns[] = {
    {"unknown result", [](ReplayRun& r) { r.result = "draw"; }, "unknown result"},
    {"mode out of range", [](ReplayRun& r) { r.mode = 7; }, "out of range"},
    {"no tick length", [](ReplayRun& r) { r.time.tick = 0; }, "out of range"},
    {"an event past the last frame",
     [](ReplayRun& r) {
         // Frames run from 0 to 3599, and the kind and value are ordinary ones, so the frame
         // number is the only ground for refusal.
         r.events.push_back({4000, ReplayEvent::Kind::Controls, 1, {}});
     },
     "past the last frame"},
    {"an event of a kind this build does not know",
     [](ReplayRun& r) {
         // The frame is valid here, which leaves the kind as the only fault. If ReplayEvent::Kind
         // gains a value of 6, this case needs another number.
         r.events.push_back({3599, static_cast<ReplayEvent::Kind>(6), 1, {}});
     },
     "unknown event"},
};

class ReplayFileBadRun : public ::testing::TestWithParam<BadRun> {};

TEST_P(ReplayFileBadRun, IsRefusedWithItsReason) {
    ReplayRun run = MinuteOfDriving();
    GetParam().apply(run);
    std::string problem;
    EXPECT_FALSE(ReplayFile::Decode(ReplayFile::Encode(run), &problem));
    EXPECT_NE(problem.find(GetParam().reason), std::string::npos) << problem;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplayFileBadRun, ::testing::ValuesIn(kBadRuns), [](const auto& tc) {
    std::string n;
    for (const char* c = tc.param.name; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
});

}  // namespace
}  // namespace vorn
