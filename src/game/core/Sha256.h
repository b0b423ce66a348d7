#pragma once
// SHA-256 of some bytes as lowercase hex: the save's digest, the replays' content hashes and the
// level cards' keys. Empty when the library fails.
#include <string>
#include <string_view>

namespace vorn {

std::string Sha256Hex(std::string_view bytes);

}  // namespace vorn
