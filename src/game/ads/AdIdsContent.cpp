/*
 * Turns a JSON text of ad settings into values laid over those already in the ad manager and the
 * native banner. Load reads the file and hands it to Parse, which sends each known section through
 * Validate and Check; what survives is stored in one canonical form. ApplyTo then writes only the
 * keys that were kept, so an absent or refused entry leaves the target's value alone. A bad entry
 * costs a warning, while an unreadable file or a root that is not an object gives no content at
 * all.
 */
#include "game/ads/AdIdsContent.h"

#include <array>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/storage/BoundedJson.h"
#include "engine/storage/Files.h"
#include "game/ads/MyAdsManager.h"
#include "game/ads/NativeBanner.h"
#include "game/scenes/Content.h"

namespace vorn {

namespace {

using json = nlohmann::json;

// Picks the rule in Check. Text and OptionalText pass the same test there.
enum class Kind { Text, OptionalText, Type, Priority, Position, BannerSize, Orientation, Seconds };

// The key is only a view, so it has to point at text that outlives the table, as the literals
// below do.
struct Entry {
    std::string_view key;
    Kind kind;
};

// A key must stand both here and in ApplyTo. Missing here, it is warned about as unknown and
// dropped; missing there, it is accepted without effect. The array's count has to follow the list.
constexpr std::array<Entry, 21> kManagerEntries = {{
    {"adType", Kind::Type},
    {"adPriority", Kind::Priority},
    {"bannerPosition", Kind::Position},
    {"primaryInterstitalId", Kind::Text},
    {"primaryBannerId", Kind::Text},
    {"primaryRewardedId", Kind::Text},
    {"primaryRewardedInterstitalId", Kind::Text},
    {"primaryInterstitalId_Two", Kind::Text},
    {"primaryBannerId_Two", Kind::Text},
    {"primaryInterstitalId_Greater", Kind::Text},
    {"primaryBannerId_Greater", Kind::Text},
    {"primaryAdaptiveId", Kind::Text},
    {"primaryAdaptiveTwoGb", Kind::Text},
    {"adaptiveBannerPosition", Kind::Position},
    {"_BannerType", Kind::BannerSize},
    {"primaryOpenAppAdsId", Kind::Text},
    {"appOpenOrientation", Kind::Orientation},
    {"secondaryId", Kind::Text},
    {"secondaryInterstitalId", Kind::OptionalText},
    {"secondaryRewardedId", Kind::OptionalText},
    {"fullScreenAdInterval", Kind::Seconds},
}};

// Two of these keys also occur in the manager's table, but each section is checked and stored by
// itself.
constexpr std::array<Entry, 3> kNativeEntries = {{
    {"AndroidID", Kind::Text},
    {"bannerPosition", Kind::Position},
    {"_BannerType", Kind::BannerSize},
}};

// A name's place in its list is the number stored, and Enum later casts it to the enumeration:
// "LiveAds" is 1. The order in these three lists must therefore match the members' values.
constexpr std::array<std::string_view, 2> kTypeNames = {"TestAds", "LiveAds"};
constexpr std::array<std::string_view, 2> kPriorityNames = {"Primary", "Secondary"};
constexpr std::array<std::string_view, 2> kBannerSizeNames = {"Adaptive", "Banner"};

// The match is exact, case included; an unknown name gives nullopt, so that it is not mistaken for
// index 0.
template <std::size_t N>
std::optional<int> IndexIn(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

// Tries the members by number from 0 up to Center, so a position numbered after Center would not
// be found.
std::optional<int> PositionOf(std::string_view name) {
    for (int i = 0; i <= static_cast<int>(AdPosition::Center); ++i)
        if (AdPositionName(static_cast<AdPosition>(i)) == name) return i;
    return std::nullopt;
}

// Works like PositionOf, with LandscapeRight as the last number tried.
std::optional<int> OrientationOf(std::string_view name) {
    for (int i = 0; i <= static_cast<int>(ScreenOrientation::LandscapeRight); ++i)
        if (ScreenOrientationName(static_cast<ScreenOrientation>(i)) == name) return i;
    return std::nullopt;
}

// The entry in its canonical form (a string, or an int for enumerations), or why it is not valid.
std::optional<json> Check(const Entry& e, const json& v, std::string& why) {
    // Shared by the enumerated kinds: `lookup` turns a name into its number, and `what` completes
    // the warning if it cannot.
    auto named = [&](auto lookup, const char* what) -> std::optional<json> {
        if (v.is_string()) {
            if (auto i = lookup(v.get<std::string>())) return json(*i);
            why = "'" + v.get<std::string>() + "' is not " + what;
            return std::nullopt;
        }
        // A number is kept even outside the members: the manager then leaves that choice alone.
        if (v.is_number_integer() && (e.kind == Kind::Type || e.kind == Kind::Priority)) return json(v.get<int>());
        // A number for a position, a banner size or an orientation ends here as well; those are
        // taken by name only.
        why = std::string("needs ") + what;
        return std::nullopt;
    };
    switch (e.kind) {
        case Kind::Text:
        case Kind::OptionalText:
            // Any string passes, an empty one included, which then replaces the value in code.
            if (v.is_string()) return v;
            why = "needs a text";
            return std::nullopt;
        case Kind::Type: return named([](std::string_view s) { return IndexIn(kTypeNames, s); }, "TestAds or LiveAds");
        case Kind::Priority:
            return named([](std::string_view s) { return IndexIn(kPriorityNames, s); }, "Primary or Secondary");
        case Kind::BannerSize:
            return named([](std::string_view s) { return IndexIn(kBannerSizeNames, s); }, "Adaptive or Banner");
        case Kind::Position: return named(PositionOf, "a banner position (Top, Bottom, TopLeft, ..., Center)");
        case Kind::Orientation:
            return named(OrientationOf, "an orientation (Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight)");
        case Kind::Seconds:
            // Both ends are allowed. The type is tested first because get<double> throws on a
            // text. A whole number such as 30 is stored as the double 30.0, the form ApplyTo
            // reads.
            if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 86400) return json(v.get<double>());
            why = "needs a number of seconds from 0 to 86400";
            return std::nullopt;
    }
    return std::nullopt;
}

// Filters one section against its table. The result holds only known keys with values of the form
// Check returns, and the reading code below relies on that. A section that is not an object yields
// an empty one, so nothing is applied from it.
template <std::size_t N>
json Validate(const json& section, const std::array<Entry, N>& entries, const std::string& where, Log& log) {
    json kept = json::object();
    if (!section.is_object()) {
        log.Warning(where + " is not an object; it is ignored");
        return kept;
    }
    for (auto& [key, value] : section.items()) {
        const Entry* entry = nullptr;
        for (const Entry& e : entries)
            if (e.key == key) entry = &e;
        if (!entry) {
            log.Warning(where + ": unknown entry '" + key + "' is ignored");
            continue;
        }
        // Fresh for each entry, so a warning cannot carry the reason of an earlier one.
        std::string why;
        if (auto v = Check(*entry, value, why))
            kept[key] = *v;
        else
            log.Warning(where + "." + key + " " + why + "; the value in code stays");
    }
    return kept;
}

// get throws on a value of another type; this cannot happen to a text key that went through
// Validate.
void Text(const json& j, const char* key, std::string& out) {
    if (j.contains(key)) out = j[key].get<std::string>();
}

// The cast has no range check, so a number outside the members arrives in `out` as it is.
template <class E>
void Enum(const json& j, const char* key, E& out) {
    if (j.contains(key)) out = static_cast<E>(j[key].get<int>());
}

}  // namespace

std::string AdIdsContent::DefaultPath() { return JoinPath(Content::Folder(), "ads/ad_ids.json"); }

// A file that cannot be read is an error and gives nullopt, which the caller can tell from a valid
// file with nothing in it.
std::optional<AdIdsContent> AdIdsContent::Load(const std::string& path, Log& log) {
    std::string error;
    auto text = ReadFile(path, &error, std::size_t{1} << 20);
    if (!text) {
        log.Error("ad ids: cannot read " + path + ": " + error);
        return std::nullopt;
    }
    return Parse(*text, path, log);
}

std::optional<AdIdsContent> AdIdsContent::Parse(const std::string& text, const std::string& origin, Log& log) {
    auto parsed = BoundedJson::Parse(text);
    // Moving the value out does not empty `parsed`, so the test below still tells whether parsing
    // worked.
    json root = parsed ? std::move(*parsed) : json();
    if (!parsed || !root.is_object()) {
        log.Error("ad ids: " + origin + " is not a JSON object");
        return std::nullopt;
    }
    // Sections that are missing from the file stay as they are in a new object, and applying them
    // changes nothing.
    AdIdsContent c;
    for (auto& [key, value] : root.items()) {
        if (key == "MyAdsManager")
            c.manager_ = Validate(value, kManagerEntries, origin + ": MyAdsManager", log);
        else if (key == "NativeBanner")
            c.native_ = Validate(value, kNativeEntries, origin + ": NativeBanner", log);
        else
            log.Warning(origin + ": unknown section '" + key + "' is ignored");
    }
    return c;
}

// Can be called on a manager that already has its values: each line acts only if its key was kept.
// The key given to Text or Enum must have the matching kind in the table, or get throws.
void AdIdsContent::ApplyTo(MyAdsManager& m) const {
    const json& j = manager_;
    Enum(j, "adType", m.adType);
    Enum(j, "adPriority", m.adPriority);
    Enum(j, "bannerPosition", m.bannerPosition);
    Text(j, "primaryInterstitalId", m.primaryInterstitalId);
    Text(j, "primaryBannerId", m.primaryBannerId);
    Text(j, "primaryRewardedId", m.primaryRewardedId);
    Text(j, "primaryRewardedInterstitalId", m.primaryRewardedInterstitalId);
    Text(j, "primaryInterstitalId_Two", m.primaryInterstitalId_Two);
    Text(j, "primaryBannerId_Two", m.primaryBannerId_Two);
    Text(j, "primaryInterstitalId_Greater", m.primaryInterstitalId_Greater);
    Text(j, "primaryBannerId_Greater", m.primaryBannerId_Greater);
    Text(j, "primaryAdaptiveId", m.primaryAdaptiveId);
    Text(j, "primaryAdaptiveTwoGb", m.primaryAdaptiveTwoGb);
    Enum(j, "adaptiveBannerPosition", m.adaptiveBannerPosition);
    Enum(j, "_BannerType", m._BannerType);
    Text(j, "primaryOpenAppAdsId", m.primaryOpenAppAdsId);
    Enum(j, "appOpenOrientation", m.appOpenOrientation);
    Text(j, "secondaryId", m.secondaryId);
    // Taken through the accessors, so the manager gets the same answer as other callers of them.
    if (auto id = secondaryInterstitalId()) m.secondaryInterstitalId = *id;
    if (auto id = secondaryRewardedId()) m.secondaryRewardedId = *id;
    if (j.contains("fullScreenAdInterval")) m.fullScreenAdInterval = j["fullScreenAdInterval"].get<double>();
}

void AdIdsContent::ApplyTo(NativeBanner& b) const {
    Text(native_, "AndroidID", b.AndroidID);
    Enum(native_, "bannerPosition", b.bannerPosition);
    Enum(native_, "_BannerType", b._BannerType);
}

// nullopt means absent or refused; a text that is present but empty is returned as such, so
// callers can tell the two apart.
std::optional<std::string> AdIdsContent::secondaryId() const {
    if (!manager_.contains("secondaryId")) return std::nullopt;
    return manager_["secondaryId"].get<std::string>();
}
std::optional<std::string> AdIdsContent::secondaryInterstitalId() const {
    if (!manager_.contains("secondaryInterstitalId")) return std::nullopt;
    return manager_["secondaryInterstitalId"].get<std::string>();
}
std::optional<std::string> AdIdsContent::secondaryRewardedId() const {
    if (!manager_.contains("secondaryRewardedId")) return std::nullopt;
    return manager_["secondaryRewardedId"].get<std::string>();
}

}  // namespace vorn
