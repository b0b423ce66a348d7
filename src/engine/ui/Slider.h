#pragma once
// A value on a range. The value is kept within minValue..maxValue (rounded when wholeNumbers);
// changing it raises onValueChanged with the new value.
#include "engine/objects/Event.h"
#include "engine/ui/Selectable.h"

namespace vorn {

class Slider final : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    // Read within the current range, so a range changed after the value still holds.
    float value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;  // 0..1 across the range; 0 for an empty range
    void SetNormalizedValue(float t);
    // A drag by the player to a value; applies only when interactable. Returns whether it did.
    bool Drag(float v);

private:
    float Constrain(float v) const;
    bool Accept(float v) const;
    float value_ = 0;
};

}  // namespace vorn
