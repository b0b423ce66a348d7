#include "game/screens/CoinLabel.h"

#include "engine/objects/GameObject.h"
#include "game/core/SaveData.h"

namespace vorn {

void CoinLabel::Start() {
    if (!label) label = GetComponent<Text>();
}

std::string CoinLabel::TextFor(int coins) const {
    return coins <= 0 && !zeroText.empty() ? zeroText : std::to_string(coins);
}

void CoinLabel::LateUpdate() {
    // Only a loaded record counts: asking for one here would make a new game before the screen's
    // own start has read the save.
    if (!label || !SaveData::instance) return;
    int coins = SaveData::instance->Coins;
    if (coins == shown_ && label->text == TextFor(coins)) return;
    shown_ = coins;
    label->text = TextFor(coins);
}

CoinLabel* CoinLabel::Follow(Text* text, std::string zeroText) {
    if (!text) return nullptr;
    auto* c = text->gameObject().AddComponent<CoinLabel>();
    c->label = text;
    c->zeroText = std::move(zeroText);
    return c;
}

}  // namespace vorn
