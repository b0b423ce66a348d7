/*
 * Packs a recorded run into one byte string and reads it back. Encode writes a JSON header with
 * the run's choices and clock, then a compressed body of frame ticks, input events and poses, and
 * a check sum at the end. Decode walks the same layout in the same order and stops at the first
 * problem, testing lengths and counts before it uses them. The helpers come in pairs, such as
 * PutVar with Reader::Var, and both halves of a pair must change together.
 */
#include "game/core/ReplayFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include "engine/storage/BoundedJson.h"

namespace vorn {

namespace {
// Four characters without a terminating zero, so it has to be used with an explicit length.
constexpr char kMagic[4] = {'V', 'R', 'N', 'R'};
constexpr int kMaxHeaderDepth = 8;

// Lowest byte first whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Does no bounds check: the caller must know that four bytes exist at `at`. The cast to unsigned
// char keeps bytes from 0x80 up from being sign-extended into the higher bits.
std::uint32_t GetU32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}

// Seven bits per byte, lowest first, with the top bit set while more follow. 300 is written as AC
// 02: its low seven bits are 0x2C, plus the flag, then 300 >> 7 = 2.
void PutVar(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Reads variable-length integers from a body, failing (once) rather than reading past its end.
struct Reader {
    // A view only, so the body string must outlive the reader.
    std::string_view b;
    std::size_t at = 0;
    // Stays set once a read fails, so a caller can make several reads and test it once after them.
    bool bad = false;
    std::uint64_t Var() {
        std::uint64_t v = 0;
        // Ten bytes at most. Running out of input and a tenth byte that still has its top bit set
        // both end below as a failure.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= b.size()) break;
            auto c = static_cast<unsigned char>(b[at++]);
            v |= static_cast<std::uint64_t>(c & 0x7f) << shift;
            if (!(c & 0x80)) return v;
        }
        bad = true;
        return 0;
    }
    std::uint8_t Byte() {
        if (at >= b.size()) {
            bad = true;
            return 0;
        }
        return static_cast<std::uint8_t>(b[at++]);
    }
    // Cannot wrap below zero, because `at` only moves after a check that the bytes are there;
    // Decode does the same when it skips a name.
    std::size_t left() const { return b.size() - at; }
};

// Doubles are kept by their bits: a replay must start from exactly the readings recorded.
std::string Bits(double d) {
    // Sixteen hex digits and the terminator; 1.0 becomes "3ff0000000000000".
    char s[17];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(d)));
    return s;
}

// Takes exactly what Bits writes: sixteen digits, lower case only. `out` is untouched on failure.
// Any bit pattern passes, NaN included, so range checks are left to the caller.
bool FromBits(const nlohmann::json& j, double& out) {
    if (!j.is_string() || j.get_ref<const std::string&>().size() != 16) return false;
    const std::string& s = j.get_ref<const std::string&>();
    std::uint64_t v = 0;
    for (char c : s) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        v = (v << 4) | static_cast<std::uint64_t>(d);
    }
    out = std::bit_cast<double>(v);
    return true;
}

// Folds the sign into the lowest bit so that small changes either way stay short in PutVar: 0, -1,
// 1, -2 become 0, 1, 2, 3.
std::uint64_t Zig(std::int64_t v) { return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63); }
// The inverse: 3 gives 1 ^ -1 = -2.
std::int64_t Unzig(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

// A pose as whole centimetres and quaternion steps.
std::array<std::int64_t, 7> PoseUnits(const ReplayPose& p) {
    auto cm = [](float v) {
        return static_cast<std::int64_t>(
            std::lround(std::clamp(v, -ReplayFile::kMaxCoordinate, ReplayFile::kMaxCoordinate) * 100.0f));
    };
    glm::quat q = glm::normalize(p.rotation);
    // A NaN in any component makes the length NaN, and with it w, so the rotation falls back to
    // identity.
    if (!std::isfinite(q.w)) q = glm::quat(1, 0, 0, 0);
    auto step = [](float v) { return static_cast<std::int64_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); };
    // Applied before cm, because clamp would let a NaN through to lround.
    auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    return {cm(finite(p.position.x)),
            cm(finite(p.position.y)),
            cm(finite(p.position.z)),
            step(q.x),
            step(q.y),
            step(q.z),
            step(q.w)};
}

ReplayPose FromUnits(const std::array<std::int64_t, 7>& u) {
    ReplayPose p;
    p.position = glm::vec3(static_cast<float>(u[0]) / 100.0f, static_cast<float>(u[1]) / 100.0f,
                           static_cast<float>(u[2]) / 100.0f);
    // glm's constructor takes w first, while the units keep it last, at index 6.
    p.rotation = glm::quat(static_cast<float>(u[6]) / 32767.0f, static_cast<float>(u[3]) / 32767.0f,
                           static_cast<float>(u[4]) / 32767.0f, static_cast<float>(u[5]) / 32767.0f);
    return p;
}

// Accepts a null `problem`. It returns a value only so that it can stand before the comma in
// "return Fail(...), std::nullopt".
std::string Fail(std::string* problem, std::string why) {
    if (problem) *problem = why;
    return why;
}
}  // namespace

// Gives the pose as it would come back from Encode and Decode: an x of 1.234 becomes 123 units and
// returns as 1.23.
ReplayPose ReplayFile::Quantized(const ReplayPose& pose) { return FromUnits(PoseUnits(pose)); }

bool ReplayFile::LooksLikeReplay(std::string_view bytes) {
    // Five bytes, not four, so that Decode can read the format byte right after this test.
    return bytes.size() >= 5 && std::memcmp(bytes.data(), kMagic, 4) == 0;
}

std::string ReplayFile::Encode(const ReplayRun& run) {
    nlohmann::ordered_json h;
    h["version"] = run.version;
    h["levelHash"] = run.levelHash;
    h["vehicleHash"] = run.vehicleHash;
    h["mode"] = run.mode;
    h["level"] = run.level;
    h["vehicle"] = run.vehicle;
    h["sky"] = run.sky;
    h["seed"] = run.seed;
    h["eventsUnlocked"] = run.eventsUnlocked;
    h["lesson"] = run.lesson;
    h["began"] = run.began == ReplayRun::Began::InFrame ? "inFrame" : "betweenFrames";
    h["recordedAt"] = run.recordedAt;
    const Time::State& t = run.time;
    // The order of these nine readings is the order of `fields` in Decode; nothing in the file
    // names them.
    h["time"] = {Bits(t.frameReal), Bits(t.delta),       Bits(t.unscaledDelta), Bits(t.time), Bits(t.unscaledTime),
                 Bits(t.fixedTime), Bits(t.accumulator), Bits(t.timeScale),     Bits(t.tick)};
    h["lastTick"] = t.lastTick;
    h["frame"] = t.frame;
    h["result"] = run.result;
    h["seconds"] = Bits(run.seconds);
    nlohmann::ordered_json splits = nlohmann::ordered_json::array();
    for (double s : run.splits) splits.push_back(Bits(s));
    h["splits"] = std::move(splits);
    h["hash"] = run.hash;
    // Invalid UTF-8 in a string is replaced, where the default handler would throw.
    std::string header = h.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);

    std::string body;
    PutVar(body, run.ticks.size());
    for (std::uint32_t k : run.ticks) PutVar(body, k);
    PutVar(body, run.events.size());
    std::uint32_t last = 0;
    for (const ReplayEvent& e : run.events) {
        // Frames are stored as the distance from the event before: 10, 10, 25 become 10, 0, 15.
        // Events must already be in frame order, or the unsigned difference wraps to a huge
        // number.
        PutVar(body, e.frame - last);
        last = e.frame;
        body.push_back(static_cast<char>(e.kind));
        body.push_back(static_cast<char>(e.value));
        if (e.kind == ReplayEvent::Kind::Click) {
            // Cut to the limit above which Decode refuses a name.
            std::string_view n(e.name.data(), std::min(e.name.size(), kMaxNameBytes));
            PutVar(body, n.size());
            body.append(n);
        }
        if (e.kind == ReplayEvent::Kind::Axis) PutVar(body, std::bit_cast<std::uint32_t>(e.amount));
    }
    // Poses as changes from the one before: a few bytes each.
    PutVar(body, run.poses.size());
    // Starts at zero, so the first pose is stored whole. Differences are taken between rounded
    // units, so rounding does not add up along the run. An x going from 12.34 to 12.40 is a change
    // of 6, stored as 12 in one byte.
    std::array<std::int64_t, 7> prev{};
    for (const ReplayPose& p : run.poses) {
        auto u = PoseUnits(p);
        for (std::size_t i = 0; i < u.size(); ++i) PutVar(body, Zig(u[i] - prev[i]));
        prev = u;
    }
    // Passed to compress2 as the room available and changed by it to the size used, which is why
    // the string is resized afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(body.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(body.data()),
                  static_cast<uLong>(body.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::string out(kMagic, 4);
    out.push_back(static_cast<char>(kFormat));
    PutU32(out, static_cast<std::uint32_t>(header.size()));
    out += header;
    PutU32(out, static_cast<std::uint32_t>(body.size()));
    PutU32(out, static_cast<std::uint32_t>(packed.size()));
    out += packed;
    // Covers everything written so far, so it must be added last.
    PutU32(out,
           static_cast<std::uint32_t>(
               crc32(0, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size()))));
    return out;
}

std::optional<ReplayRun> ReplayFile::Decode(std::string_view b, std::string* problem) {
    // The frame of the file: magic, format, lengths that fit, and the check sum.
    if (b.size() > kMaxFileBytes)
        return Fail(problem, "larger than " + std::to_string(kMaxFileBytes) + " bytes"), std::nullopt;
    if (!LooksLikeReplay(b)) return Fail(problem, "not a replay file"), std::nullopt;
    // Tested before the lengths and the check sum, so a file of another format is reported as that
    // and not as damaged.
    if (static_cast<std::uint8_t>(b[4]) != kFormat)
        return Fail(problem,
                    "replay format " + std::to_string(static_cast<unsigned char>(b[4])) + ", this build reads " +
                        std::to_string(kFormat)),
               std::nullopt;
    // The fixed parts: magic and format, header length, the two body lengths and the check sum.
    // GetU32 relies on this minimum.
    if (b.size() < 5 + 4 + 8 + 4) return Fail(problem, "cut short"), std::nullopt;
    std::uint32_t crc = GetU32(b, b.size() - 4);
    if (crc != crc32(0, reinterpret_cast<const Bytef*>(b.data()), static_cast<uInt>(b.size() - 4)))
        return Fail(problem, "damaged (check sum)"), std::nullopt;
    std::size_t headerLen = GetU32(b, 5);
    if (headerLen > kMaxHeaderBytes || 9 + headerLen + 8 + 4 > b.size())
        return Fail(problem, "bad header length"), std::nullopt;
    std::string_view header = b.substr(9, headerLen);
    std::size_t at = 9 + headerLen;
    std::size_t rawLen = GetU32(b, at), packedLen = GetU32(b, at + 4);
    at += 8;
    // The packed data must fill exactly the space up to the check sum. With a 300-byte header it
    // starts at 317, so a 1000-byte file needs a packed length of 679. The unpacked length is
    // limited here because it sets the size of an allocation below.
    if (rawLen > kMaxBodyBytes || packedLen != b.size() - 4 - at) return Fail(problem, "bad body length"), std::nullopt;

    // The header.
    auto h = BoundedJson::Parse<nlohmann::json>(header, kMaxHeaderDepth);
    if (!h || !h->is_object()) return Fail(problem, "the header is not JSON"), std::nullopt;
    ReplayRun run;
    // at() and get() throw on a missing key or a wrong type; the catch turns either into a problem
    // message.
    try {
        const nlohmann::json& j = *h;
        run.version = j.at("version").get<std::string>();
        run.levelHash = j.at("levelHash").get<std::string>();
        run.vehicleHash = j.at("vehicleHash").get<std::string>();
        run.mode = j.at("mode").get<int>();
        run.level = j.at("level").get<int>();
        run.vehicle = j.at("vehicle").get<int>();
        run.sky = j.at("sky").get<int>();
        run.seed = j.at("seed").get<std::uint32_t>();
        run.eventsUnlocked = j.at("eventsUnlocked").get<int>();
        // Files made before it was noted had no lesson to show again.
        run.lesson = j.contains("lesson") && j.at("lesson").get<bool>();
        const std::string began = j.at("began").get<std::string>();
        if (began != "inFrame" && began != "betweenFrames")
            return Fail(problem, "bad start '" + began + "'"), std::nullopt;
        run.began = began == "inFrame" ? ReplayRun::Began::InFrame : ReplayRun::Began::BetweenFrames;
        run.recordedAt = j.at("recordedAt").get<std::string>();
        const nlohmann::json& t = j.at("time");
        Time::State& s = run.time;
        double* fields[] = {&s.frameReal, &s.delta,       &s.unscaledDelta, &s.time, &s.unscaledTime,
                            &s.fixedTime, &s.accumulator, &s.timeScale,     &s.tick};
        // The size must match before the loop, which indexes `fields` by the array's length.
        if (!t.is_array() || t.size() != std::size(fields)) return Fail(problem, "bad time readings"), std::nullopt;
        for (std::size_t i = 0; i < t.size(); ++i)
            if (!FromBits(t[i], *fields[i])) return Fail(problem, "bad time readings"), std::nullopt;
        s.lastTick = j.at("lastTick").get<std::int64_t>();
        s.frame = j.at("frame").get<std::uint64_t>();
        run.result = j.at("result").get<std::string>();
        if (!FromBits(j.at("seconds"), run.seconds)) return Fail(problem, "bad time"), std::nullopt;
        const nlohmann::json& splits = j.at("splits");
        if (!splits.is_array() || splits.size() > 1024) return Fail(problem, "bad splits"), std::nullopt;
        for (const auto& v : splits) {
            double d = 0;
            if (!FromBits(v, d)) return Fail(problem, "bad splits"), std::nullopt;
            run.splits.push_back(d);
        }
        run.hash = j.at("hash").get<std::string>();
    } catch (const std::exception& e) {
        return Fail(problem, std::string("bad header: ") + e.what()), std::nullopt;
    }
    // The tick test is written as a negated range so that NaN, which FromBits lets through, is
    // refused too.
    if (run.mode < 0 || run.mode > 3 || run.level < 0 || run.level > 999 || run.vehicle < 0 || run.vehicle > 999 ||
        run.sky < 0 || run.sky > 99 || !(run.time.tick > 0 && run.time.tick <= 1))
        return Fail(problem, "choices out of range"), std::nullopt;
    if (run.result != "won" && run.result != "failed" && run.result != "quit")
        return Fail(problem, "unknown result '" + run.result + "'"), std::nullopt;

    // The body.
    std::string body(rawLen, '\0');
    // The room on the way in and the bytes produced on the way out; a stream that unpacks to less
    // than the header promised is refused.
    uLongf got = static_cast<uLongf>(rawLen);
    if (uncompress(reinterpret_cast<Bytef*>(body.data()), &got, reinterpret_cast<const Bytef*>(b.data() + at),
                   static_cast<uLong>(packedLen)) != Z_OK ||
        got != rawLen)
        return Fail(problem, "the inputs do not unpack"), std::nullopt;
    Reader r{body};
    std::uint64_t frames = r.Var();
    // Each frame takes at least one byte, so a count above the bytes left is false and is refused
    // before memory is reserved for it.
    if (r.bad || frames > kMaxFrames || frames > r.left()) return Fail(problem, "bad frame count"), std::nullopt;
    run.ticks.reserve(frames);
    for (std::uint64_t i = 0; i < frames; ++i) {
        std::uint64_t k = r.Var();
        if (r.bad || k > 0xffffffffu) return Fail(problem, "bad frame"), std::nullopt;
        run.ticks.push_back(static_cast<std::uint32_t>(k));
    }
    std::uint64_t events = r.Var();
    // An event takes at least three bytes: frame distance, kind and value.
    if (r.bad || events > r.left() / 3) return Fail(problem, "bad event count"), std::nullopt;
    std::uint64_t frame = 0;
    for (std::uint64_t i = 0; i < events; ++i) {
        ReplayEvent e;
        frame += r.Var();
        auto kind = r.Byte();
        e.value = r.Byte();
        if (r.bad || frame >= frames) return Fail(problem, "an event past the last frame"), std::nullopt;
        // Checked while still a plain number, before the cast to the enum.
        if (kind < 1 || kind > 5) return Fail(problem, "an unknown event"), std::nullopt;
        e.frame = static_cast<std::uint32_t>(frame);
        e.kind = static_cast<ReplayEvent::Kind>(kind);
        if (e.kind == ReplayEvent::Kind::Click) {
            std::uint64_t n = r.Var();
            if (r.bad || n > kMaxNameBytes || n > r.left()) return Fail(problem, "a bad button name"), std::nullopt;
            e.name.assign(body.data() + r.at, n);
            r.at += n;
        }
        if (e.kind == ReplayEvent::Kind::Axis) {
            std::uint64_t bits = r.Var();
            // For an axis event, `value` is an index into kReplayAxes.
            if (r.bad || bits > 0xffffffffu || e.value >= std::size(kReplayAxes))
                return Fail(problem, "a bad axis"), std::nullopt;
            e.amount = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
            if (!std::isfinite(e.amount) || std::abs(e.amount) > 1) return Fail(problem, "a bad axis"), std::nullopt;
        }
        run.events.push_back(std::move(e));
    }
    std::uint64_t poses = r.Var();
    // A pose is seven numbers of at least one byte each.
    if (r.bad || poses > r.left() / 7) return Fail(problem, "bad pose count"), std::nullopt;
    std::array<std::int64_t, 7> prev{};
    const std::int64_t limit = static_cast<std::int64_t>(kMaxCoordinate) * 100;
    for (std::uint64_t i = 0; i < poses; ++i) {
        std::array<std::int64_t, 7> u{};
        for (std::size_t k = 0; k < u.size(); ++k) {
            std::uint64_t d = r.Var();
            // Bounding the change keeps the sum with `prev`, itself already within range, far from
            // overflowing 64 bits.
            if (r.bad || d > (std::uint64_t{1} << 40)) return Fail(problem, "a bad pose"), std::nullopt;
            u[k] = prev[k] + Unzig(d);
            // Indexes 0 to 2 are centimetres; from 3 on they are quaternion steps with their own
            // narrower range.
            if (u[k] < -limit || u[k] > limit || (k >= 3 && (u[k] < -32767 || u[k] > 32767)))
                return Fail(problem, "a pose out of range"), std::nullopt;
        }
        run.poses.push_back(FromUnits(u));
        prev = u;
    }
    // The body must be used up exactly, so leftover bytes count as an error.
    if (r.left() != 0) return Fail(problem, "bytes after the inputs"), std::nullopt;
    return run;
}

}  // namespace vorn
