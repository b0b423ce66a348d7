#pragma once
// One promoted game of the cross-promotion, as read from a developer file. The icon is shared by
// every panel that shows the game; empty when the game has no usable icon.
#include <memory>
#include <string>
#include <utility>

#include "engine/ui/Sprite.h"

namespace vorn {

struct Games {
    std::string Name;
    std::shared_ptr<Sprite> Icon;
    std::string BundleID;  // the store package id
    std::string AppID;  // kept, not used

    Games() = default;
    Games(std::string name_c, std::shared_ptr<Sprite> icon_c, std::string bundleid_c, std::string appid_c)
        : Name(std::move(name_c)),
          Icon(std::move(icon_c)),
          BundleID(std::move(bundleid_c)),
          AppID(std::move(appid_c)) {}
};

}  // namespace vorn
