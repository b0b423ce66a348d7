/*
 * Says who drives a vehicle; VehicleManager picks its reactions by it.
 */
#pragma once
namespace vorn {

enum class VehicleType : int { None = 0, Player = 1, AI = 2 };

}  // namespace vorn
