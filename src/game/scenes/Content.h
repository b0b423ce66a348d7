#pragma once
// The designer data scene builders read from content/: the folder named by $VORN_STUNTS_CONTENT_DIR,
// else the content/ folder of the source tree the game was built from.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorn::Content {

std::string Folder();
// The folder the program found its content in (an installed game's share/vorn-stunts/content);
// VORN_STUNTS_CONTENT_DIR still wins, and without either the source tree's is used.
void SetFolder(std::string folder);
// A JSON file under the content folder; empty, with an error line naming the file, when it is
// missing or not JSON.
std::optional<nlohmann::json> ReadJson(std::string_view relativePath);
// A text field of a content object; the fallback (with an error line) when absent or not a text.
std::string Text(const nlohmann::json& object, std::string_view key, std::string_view file, std::string fallback = {});

}  // namespace vorn::Content
