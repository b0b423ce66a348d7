#pragma once
// The vehicle showroom behind the selection screen: a turntable under a slowly circling camera,
// a studio sky, and each vehicle built as it drives (CarBuilder) in its paint from vehicles.json,
// head lights on. Vehicles are made inactive; the selection screen shows the chosen one.
#include <string>

namespace vorn {

class GameObject;

namespace Showroom {

void Build();
GameObject& Vehicle(int index, const std::string& name);

}  // namespace Showroom
}  // namespace vorn
