#pragma once
// The revenue the primary network reports for an impression (the paid events).
#include <cstdint>
#include <string>

namespace vorn {

struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode = "USD";
};

}  // namespace vorn
