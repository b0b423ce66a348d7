/*
 * Turns the text form of the ad simulation settings into changes on an AdSimSettings. Apply cuts
 * the text into entries at commas and runs each through ApplyOne, which works out the networks,
 * the format and the setting from the dotted key, checks the value and writes it to the places the
 * key reaches. Errors travel as sentences and an empty string means success. The work is done on a
 * copy that replaces the settings after the last entry has passed, so a bad entry leaves them as
 * they were.
 */
#include "services/ads/AdSimSettings.h"

#include <cmath>
#include <optional>
#include <vector>

namespace vorn {

namespace {

std::string Trim(std::string_view s) {
    auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

// The result has at least one element, because the tail after the last separator is pushed even
// when empty: "a,,b" gives "a", "" and "b", and "" gives one empty string. ApplyOne relies on this
// when it reads parts[0], and Apply finds stray commas by the empty elements.
std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        auto at = s.find(sep, start);
        out.push_back(Trim(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

// std::stod stops quietly at the first character it can't use, so the count of used characters is
// compared with the length: "0.5s" uses 3 of 4 and is refused. It also accepts "inf" and "nan",
// which isfinite turns away, and it throws on text without a number or out of range.
std::optional<double> Number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    try {
        std::size_t used = 0;
        double v = std::stod(s, &used);
        if (used != s.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

// Searches by the printed names, so parsing and printing can't drift apart. A new outcome has to
// join this list before it can be typed.
std::optional<AdShowOutcome> Outcome(std::string_view s) {
    for (auto o : {AdShowOutcome::Completed, AdShowOutcome::Skipped, AdShowOutcome::Closed, AdShowOutcome::Failed})
        if (AdShowOutcomeName(o) == s) return o;
    return std::nullopt;
}

std::optional<AdLoadFailure> Failure(std::string_view s) {
    for (auto f : {AdLoadFailure::NoFill, AdLoadFailure::Network, AdLoadFailure::Internal, AdLoadFailure::Invalid,
                   AdLoadFailure::Timeout})
        if (AdLoadFailureName(f) == s) return f;
    return std::nullopt;
}

// A name listed here passes the check for known settings. A new numeric one also needs a branch in
// the assignment chain at the end of ApplyOne, or it would be accepted and change nothing.
constexpr std::string_view kFormatSettings[] = {"fill",      "latency",   "error",   "show", "duration",
                                                "reward_at", "duplicate", "reorder", "late", "late_by"};
constexpr std::string_view kNetworkSettings[] = {"init_latency", "init"};

bool IsIn(std::string_view s, auto& list) {
    for (auto x : list)
        if (x == s) return true;
    return false;
}

// One entry, applied to a copy of the settings.
std::string ApplyOne(AdSimSettings& out, const std::string& entry) {
    auto eq = entry.find('=');
    if (eq == std::string::npos) return "'" + entry + "' is not KEY=VALUE";
    std::string key = Trim(std::string_view(entry).substr(0, eq));
    std::string value = Trim(std::string_view(entry).substr(eq + 1));
    if (key.empty()) return "'" + entry + "' has no key";
    if (value.empty()) return "'" + key + "' has no value";

    // The key is read from the left, with i at the first part not yet used. For
    // "secondary.interstitial.fill" the network takes i to 1 and the format to 2, which leaves
    // "fill" as the setting. Without a network prefix both networks stay selected.
    std::vector<std::string> parts = Split(key, '.');
    std::vector<AdNetworkId> networks = {AdNetworkId::Primary, AdNetworkId::Secondary};
    std::size_t i = 0;
    if (parts[i] == "primary" || parts[i] == "secondary") {
        networks = {parts[i] == "primary" ? AdNetworkId::Primary : AdNetworkId::Secondary};
        ++i;
    }
    std::optional<AdFormat> format;
    if (i < parts.size()) {
        // A part that is no format name leaves i where it is, so in "primary.latency" the word
        // "latency" is then read as the setting.
        format = AdFormatFromName(parts[i]);
        if (format) ++i;
    }
    std::string setting;
    if (i == parts.size()) {
        if (!format) return "'" + key + "' names no setting";
        setting = "show";  // FORMAT=OUTCOME
    } else if (i + 1 == parts.size()) {
        setting = parts[i];
    } else {
        return "unknown setting '" + key + "'";
    }

    bool formatSetting = IsIn(setting, kFormatSettings);
    bool networkSetting = IsIn(setting, kNetworkSettings);
    if (!formatSetting && !networkSetting) return "unknown setting '" + key + "'";
    if (networkSetting && format) return "'" + setting + "' belongs to a network, not to a format, in '" + key + "'";

    if (networkSetting) {
        if (setting == "init") {
            // A plain "init=failed" still has both networks selected and is refused here too; the
            // prefix is required.
            if (networks.size() != 1 || networks[0] != AdNetworkId::Secondary)
                return "'init' can only be set for the secondary network (secondary.init)";
            if (value != "ok" && value != "failed") return "'" + key + "' needs ok or failed, not '" + value + "'";
            out.secondary.initFails = value == "failed";
            return {};
        }
        auto v = Number(value);
        if (!v || *v < 0) return "'" + key + "' needs a number of seconds, not '" + value + "'";
        for (auto n : networks) out.Of(n).initLatency = *v;
        return {};
    }

    // Which formats of which networks the entry reaches.
    std::vector<AdFormatSim*> targets;
    // Without network or format this collects seven targets: five formats of the primary network
    // and two of the secondary.
    for (auto n : networks) {
        for (AdFormat f : kAllAdFormats) {
            if (format && f != *format) continue;
            if (n == AdNetworkId::Secondary && !AdSimSettings::SecondaryHas(f)) continue;
            targets.push_back(&out.Of(n, f));
        }
    }
    // The list can only be empty when the secondary network was named with a format it lacks, so
    // format holds a value here and may be dereferenced.
    if (targets.empty()) return "the secondary network has no " + std::string(AdFormatName(*format)) + " placement";

    if (setting == "show") {
        auto o = Outcome(value);
        if (!o) return "'" + key + "' needs completed, skipped, closed or failed, not '" + value + "'";
        // An empty optional compares unequal to Banner, so "show=skipped" gets past this check
        // while "banner=skipped" is an error.
        bool onlyBanner = format == AdFormat::Banner;
        if (onlyBanner && *o != AdShowOutcome::Completed && *o != AdShowOutcome::Closed)
            return "'" + key + "': a banner is either completed (displayed) or closed, not " + value;
        // Walks the formats again instead of using targets, since those pointers don't tell which
        // format they belong to and banners need their own rule.
        for (auto n : networks)
            for (AdFormat f : kAllAdFormats) {
                if (format && f != *format) continue;
                if (n == AdNetworkId::Secondary && !AdSimSettings::SecondaryHas(f)) continue;
                // A bulk setting leaves banners alone where the outcome means nothing for them.
                if (f == AdFormat::Banner && *o != AdShowOutcome::Completed && *o != AdShowOutcome::Closed) continue;
                out.Of(n, f).show = *o;
            }
        return {};
    }
    if (setting == "error") {
        auto e = Failure(value);
        if (!e) return "'" + key + "' needs nofill, network, internal, invalid or timeout, not '" + value + "'";
        for (auto* t : targets) t->error = *e;
        return {};
    }
    auto v = Number(value);
    bool chance = setting == "fill" || setting == "duplicate" || setting == "reorder" || setting == "late";
    if (chance) {
        // Number's empty result is tested first, which keeps *v from being read without a value.
        // Chances include both ends, 0 and 1. The remaining settings are seconds from 0 up, with 0
        // refused for duration; reward_at can't be given its negative default as text.
        if (!v || *v < 0 || *v > 1) return "'" + key + "' needs a number from 0 to 1, not '" + value + "'";
    } else if (!v || *v < 0 || (setting == "duration" && *v == 0)) {
        return "'" + key + "' needs " + std::string(setting == "duration" ? "a positive" : "a") +
            " number of seconds, not '" + value + "'";
    }
    for (auto* t : targets) {
        if (setting == "fill")
            t->fill = *v;
        else if (setting == "latency")
            t->latency = *v;
        else if (setting == "duration")
            t->duration = *v;
        else if (setting == "reward_at")
            t->rewardAt = *v;
        else if (setting == "duplicate")
            t->duplicate = *v;
        else if (setting == "reorder")
            t->reorder = *v;
        else if (setting == "late")
            t->late = *v;
        else if (setting == "late_by")
            t->lateBy = *v;
    }
    return {};
}

}  // namespace

std::string_view AdShowOutcomeName(AdShowOutcome o) {
    switch (o) {
        case AdShowOutcome::Completed: return "completed";
        case AdShowOutcome::Skipped: return "skipped";
        case AdShowOutcome::Closed: return "closed";
        case AdShowOutcome::Failed: return "failed";
    }
    return "completed";
}

std::string_view AdLoadFailureName(AdLoadFailure f) {
    switch (f) {
        case AdLoadFailure::NoFill: return "nofill";
        case AdLoadFailure::Network: return "network";
        case AdLoadFailure::Internal: return "internal";
        case AdLoadFailure::Invalid: return "invalid";
        case AdLoadFailure::Timeout: return "timeout";
    }
    return "nofill";
}

std::string_view AdNetworkName(AdNetworkId n) { return n == AdNetworkId::Primary ? "primary" : "secondary"; }

std::string AdSimSettings::Apply(std::string_view text) {
    AdSimSettings copy = *this;
    if (Trim(text).empty()) return {};
    for (const std::string& entry : Split(text, ',')) {
        if (entry.empty()) return "an empty entry in '" + std::string(text) + "'";
        // Entries apply from left to right and later ones win: "fill=1,rewarded.fill=0" leaves
        // rewarded at 0 in both networks and the rest at 1.
        if (std::string error = ApplyOne(copy, entry); !error.empty()) return error;
    }
    *this = copy;
    return {};
}

}  // namespace vorn
