#pragma once
// The ad layer's designer data, read from content/ads/ad_ids.json: the ad manager's ids, network
// priority, positions and sizes, the secondary game and placement ids, and the default values of
// screen banners.
//
// Every entry is optional. An entry of the wrong type, an unknown name or an unknown key is a
// warning and is skipped; the field keeps its value in code. A file that cannot be read or parsed
// is an error line and yields nothing.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vorn {

class Log;
class MyAdsManager;
class NativeBanner;

class AdIdsContent {
public:
    // ads/ad_ids.json in the content folder.
    static std::string DefaultPath();
    static std::optional<AdIdsContent> Load(const std::string& path, Log& log);
    static std::optional<AdIdsContent> Parse(const std::string& text, const std::string& origin, Log& log);

    void ApplyTo(MyAdsManager& manager) const;
    void ApplyTo(NativeBanner& banner) const;

    // The secondary network's game and placements, as the designer data names them.
    std::optional<std::string> secondaryId() const;
    std::optional<std::string> secondaryInterstitalId() const;
    std::optional<std::string> secondaryRewardedId() const;

private:
    nlohmann::json manager_ = nlohmann::json::object();  // only valid entries are kept
    nlohmann::json native_ = nlohmann::json::object();
};

}  // namespace vorn
