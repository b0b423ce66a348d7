#pragma once
// A coin label that follows the balance: after every frame it shows SaveData.Coins if that changed,
// whoever changed it (a claim, a purchase, a reset, the offer wall), so no label is left showing an
// old balance. The screens still write their labels at once where they change the coins.
#include <climits>
#include <string>

#include "engine/objects/Behaviour.h"
#include "engine/ui/Text.h"

namespace vorn {

class CoinLabel final : public Behaviour {
public:
    Ref<Text> label;  // the label on this object when unset
    std::string zeroText;  // shown for a balance of 0 or less when set ("000" in the showroom)

    void Start() override;
    void LateUpdate() override;
    std::string TextFor(int coins) const;

    // Adds a CoinLabel to the label's object.
    static CoinLabel* Follow(Text* text, std::string zeroText = {});

private:
    int shown_ = INT_MIN;
};

}  // namespace vorn
