/*
 * Reads a developer's game list, then rotates it through a panel on a timer and opens the store
 * page of the game last shown. Start fills the shared PromoGames through GetGames if no panel has
 * tried yet, and starts PromoTimer only when there is something to show. The timer calls
 * RepeatPromo, which sets promoName and promoLink along with the picture. OpenPromoGame reads
 * those two later, so a tap follows what is on the panel.
 */
#include "game/screens/Vorn_CrossPromotion.h"

#include <cmath>
#include <cstdint>
#include <sstream>

#include "engine/Engine.h"
#include "engine/storage/Files.h"
#include "engine/time/Time.h"
#include "game/scenes/Content.h"
#include "game/screens/DeveloperXml.h"
#include "game/screens/StoreLinks.h"

namespace vorn {

namespace {

constexpr const char* kLogPrefix = "Cross promotion: ";

// The size of a PNG from its header; false when the bytes are not a PNG.
bool PngSize(std::string_view bytes, int& width, int& height) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type, 4
    // of width and 4 of height. The check also keeps the reads below within the data.
    if (bytes.size() < 24) return false;
    for (int i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]) != kSignature[i]) return false;
    if (bytes.substr(12, 4) != "IHDR") return false;
    // PNG stores its numbers with the highest byte first: the bytes 00 00 02 00 give 2 * 256 =
    // 512.
    auto word = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(bytes[at + k]);
        return v;
    };
    std::uint32_t w = word(16), h = word(20);
    if (w == 0 || h == 0 || w > 4096 || h > 4096) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Only the header is examined; the sprite carries the path and the size, not decoded pixels. A
// null result is still usable in a Games entry, because RepeatPromo draws a missing icon as fully
// transparent.
std::shared_ptr<Sprite> LoadIcon(Developers developer, const std::string& bundleId) {
    std::string path = Vorn_CrossPromotion::IconPath(developer, bundleId);
    std::string reason;
    auto bytes = ReadFile(path, &reason, Vorn_CrossPromotion::kMaxIconBytes);
    int width = 0, height = 0;
    if (!bytes) {
        Log::warning(kLogPrefix + std::string("no icon for ") + bundleId + ": " + reason);
        return nullptr;
    }
    if (!PngSize(*bytes, width, height)) {
        Log::warning(kLogPrefix + std::string("the icon of ") + bundleId + " is not a usable PNG: " + path);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = bundleId;
    sprite->path = path;
    sprite->width = width;
    sprite->height = height;
    return sprite;
}

}  // namespace

std::string Vorn_CrossPromotion::DeveloperFilePath(Developers developer) {
    return JoinPath(Content::Folder(),
                    std::string(kDevelopersFolder) + std::string(DevelopersName(developer)) + ".xml");
}

std::string Vorn_CrossPromotion::IconPath(Developers developer, const std::string& bundleId) {
    return JoinPath(Content::Folder(),
                    std::string(kIconsFolder) + std::string(DevelopersName(developer)) + "/" + bundleId + ".png");
}

void Vorn_CrossPromotion::Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void Vorn_CrossPromotion::Start() {
    if (!Initialized) GetGames();
    // Tested after GetGames, so a panel with its promotion off still loads the list for the panels
    // that come later.
    if (!EnabePromotion) {
        Show(PromotionPanel, false);
        return;
    }
    if (PromoGames.empty()) {
        Log::warning(kLogPrefix + std::string("no games to promote; the promotion is hidden"));
        Show(PromotionPanel, false);
        return;
    }
    double rate = RepeatRate;
    // Zero or a negative rate would put the next deadline at or before the current time, and NaN
    // or infinity would put it out of reach, so PromoTimer needs a positive, finite rate.
    if (!std::isfinite(rate) || rate <= 0) {
        std::ostringstream text;
        text << kLogPrefix << "RepeatRate " << RepeatRate << " is not a positive number of seconds; using "
             << kDefaultRepeatRate;
        Log::warning(text.str());
        rate = kDefaultRepeatRate;
    }
    StartRoutine(PromoTimer(rate), "RepeatPromo");
    Show(PromotionPanel, true);
    bool banner = PromoType == Promo::Banner;
    Show(BannerPanel, banner);
    Show(FramePanel, !banner);
}

Routine Vorn_CrossPromotion::PromoTimer(double repeatRate) {
    // Deadlines on the game-time clock, so the games keep their rhythm however the frames fall.
    double next = Time::time() + kFirstDelay;
    for (;;) {
        // The small tolerance lets a frame that falls a rounding error short of the deadline count
        // as on time.
        co_await WaitUntil([next] { return Time::time() >= next - 1e-9; });
        RepeatPromo();
        // Counting from the old deadline keeps lateness from adding up: with a rate of 5 and games
        // due at 1, 6 and 11 s, a frame that comes at 6.02 s still leaves the next one due at 11.
        next += repeatRate;
        // After a stall, carry on from now rather than racing through the missed games.
        if (next <= Time::time()) next = Time::time() + repeatRate;
    }
}

void Vorn_CrossPromotion::GetGames() {
    Initialized = true;  // the files do not change while the game runs: a failure is not retried
    PromoGames.clear();
    DeveloperFile.clear();
    std::string_view member = DevelopersName(Developr);
    if (member.empty()) {
        Log::error(kLogPrefix + std::string("developer ") + std::to_string(static_cast<int>(Developr)) +
                   " is not a known developer; the promotion is hidden");
        return;
    }
    std::string path = DeveloperFilePath(Developr);
    std::string reason;
    auto text = ReadFile(path, &reason, DeveloperXml::kMaxBytes);
    if (!text) {
        Log::error(kLogPrefix + reason + "; the promotion is hidden");
        return;
    }
    DeveloperFile = *text;
    DeveloperXml::Result file = DeveloperXml::Parse(DeveloperFile);
    // Reported before the error check, so the skipped entries reach the log even when the file as
    // a whole is refused.
    for (const std::string& line : file.skipped) Log::warning(kLogPrefix + path + ": " + line + "; left out");
    if (!file.ok()) {
        Log::error(kLogPrefix + path + ": " + file.error + "; the promotion is hidden");
        return;
    }
    for (auto& g : file.games) {
        // The icon is loaded first because it needs g.bundleId, which the next line moves out.
        auto icon = LoadIcon(Developr, g.bundleId);
        PromoGames.emplace_back(std::move(g.name), std::move(icon), std::move(g.bundleId), std::move(g.appId));
    }
}

void Vorn_CrossPromotion::RepeatPromo() {
    if (PromoGames.empty()) return;
    // The list is shared while index is a public field of this panel, so it is brought back into
    // range before it is used.
    if (index < 0 || index >= static_cast<int>(PromoGames.size())) index = 0;
    const Games& g = PromoGames[static_cast<std::size_t>(index)];
    promoName = g.Name;
    // The icon over the placeholder; a game without one shows no picture rather than a white box.
    auto show = [&g](const Ref<Image>& icon) {
        if (!icon) return;
        icon->sprite = g.Icon;
        icon->color = g.Icon ? glm::vec4(1) : glm::vec4(0);
    };
    if (PromoType == Promo::Banner) {
        show(Icon_banner);
        if (Name_banner) Name_banner->text = promoName;
    } else {
        show(Icon_frame);
    }
    promoLink = StoreLinks::StorePage(g.BundleID);
    // With three games the index runs 0, 1, 2 and then 0 again; with one game it stays at 0.
    index = index == static_cast<int>(PromoGames.size()) - 1 ? 0 : index + 1;
}

void Vorn_CrossPromotion::OpenPromoGame() {
    if (promoName.empty()) {
        Log::info(kLogPrefix + std::string("no game is shown yet; nothing is opened"));
        return;
    }
    StoreLinks::Open(promoLink, "OpenPromoGame");
}

}  // namespace vorn
