#pragma once
// A promotion panel for a menu scene: cycles through the games of one store developer account,
// showing each game's icon (and, in the banner layout, its name) for RepeatRate seconds of game
// time, the first one 1 s after the panel starts; a tap opens the shown game's store page.
//
// The games come from the developer file content/CrossPromotion/Developers/<member>.xml and the
// icons from content/CrossPromotion/Icons/<member>/<bundle id>.png. The list is loaded once per
// process, by the first panel that starts, from that panel's developer, and shared by every later
// panel whatever its own Developr; each panel keeps its own index.
//
// A missing, empty or malformed developer file is logged and the panel hides; a game without a
// usable icon shows an empty icon. A tap before the first game is shown opens nothing.
// The timer routine belongs to the behaviour and stops with its object.
#include <string>
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/Developers.h"
#include "game/screens/Games.h"
#include "game/screens/Promo.h"

namespace vorn {

class Vorn_CrossPromotion final : public Behaviour {
public:
    static constexpr double kFirstDelay = 1.0;  // seconds of game time before the first game
    static constexpr float kDefaultRepeatRate = 5;
    static constexpr const char* kDevelopersFolder = "CrossPromotion/Developers/";
    static constexpr const char* kIconsFolder = "CrossPromotion/Icons/";
    static constexpr std::size_t kMaxIconBytes = 256 * 1024;

    // Designer-set.
    bool EnabePromotion = true;
    Developers Developr = Developers::Quorvin;
    Promo PromoType = Promo::Banner;
    float RepeatRate = kDefaultRepeatRate;
    Ref<GameObject> PromotionPanel;
    Ref<GameObject> BannerPanel;
    Ref<GameObject> FramePanel;
    Ref<Image> Icon_banner;
    Ref<Image> Icon_frame;
    Ref<Text> Name_banner;

    // Set by code.
    std::string DeveloperFile;  // the text of the loaded developer file
    std::string promoLink;
    std::string promoName;
    int index = 0;

    // Shared by every panel of the process.
    static inline bool Initialized = false;
    static inline std::vector<Games> PromoGames;

    void Start() override;

    void OpenPromoGame();
    void RepeatPromo();
    void GetGames();

    // The developer file and icon of a developer, under the content folder.
    static std::string DeveloperFilePath(Developers developer);
    static std::string IconPath(Developers developer, const std::string& bundleId);

private:
    Routine PromoTimer(double repeatRate);
    static void Show(const Ref<GameObject>& object, bool on);
};

}  // namespace vorn
