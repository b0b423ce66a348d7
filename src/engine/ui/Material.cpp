/*
 * Keeps a material's named values in one map per kind, so the same name can hold a texture, an
 * offset and a scale side by side. Setters for numeric values turn away anything not finite before
 * touching the maps, which leaves the earlier value in place. Getters fall back to a default
 * without adding an entry, so reading never makes a property count as set.
 */
#include "engine/ui/Material.h"

#include <cmath>

#include "engine/Engine.h"

namespace vorn {

namespace {
// This name bypasses colors_ in SetColor, GetColor and HasProperty alike. The three must agree,
// because code may also write the public color member directly.
constexpr std::string_view kMainColor = "_Color";

bool Finite(const glm::vec4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}
bool Finite(const glm::vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void Reject(const std::string& material, std::string_view what, std::string_view property) {
    // Materials can be used with no engine current; the value is then dropped without a message.
    if (Engine::HasCurrent())
        Engine::Current().log.Warning("material " + material + ": " + std::string(what) + " for " +
                                      std::string(property) + " is not a finite value; ignored");
}
}  // namespace

// Called for unset floats and colours only. An unset texture, offset or scale gives its default
// without a warning.
void Material::Missing(std::string_view kind, std::string_view property) const {
    if (Engine::HasCurrent())
        Engine::Current().log.Warning("material " + name + " has no " + std::string(kind) + " property " +
                                      std::string(property));
}

void Material::SetFloat(std::string_view property, float value) {
    if (!std::isfinite(value)) return Reject(name, "float", property);
    // The maps' std::less<> lets a string_view be looked up directly; a std::string key is built
    // only when a property is first stored. The other setters follow the same pattern.
    if (auto it = floats_.find(property); it != floats_.end())
        it->second = value;
    else
        floats_.emplace(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    if (auto it = floats_.find(property); it != floats_.end()) return it->second;
    Missing("float", property);
    return 0;
}

void Material::SetColor(std::string_view property, const glm::vec4& value) {
    if (!Finite(value)) return Reject(name, "colour", property);
    // Stored in the member and never in colors_, so a caller walking colors() has to read color
    // separately.
    if (property == kMainColor) {
        color = value;
        return;
    }
    if (auto it = colors_.find(property); it != colors_.end())
        it->second = value;
    else
        colors_.emplace(std::string(property), value);
}

glm::vec4 Material::GetColor(std::string_view property) const {
    if (property == kMainColor) return color;
    if (auto it = colors_.find(property); it != colors_.end()) return it->second;
    Missing("colour", property);
    return glm::vec4(1);
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    if (!texture) {
        // Erasing the entry, rather than storing null, keeps HasProperty from counting an empty
        // slot. The slot's offset and scale stay and apply again to a later texture.
        if (auto it = textures_.find(property); it != textures_.end()) textures_.erase(it);
        return;
    }
    if (auto it = textures_.find(property); it != textures_.end())
        it->second = std::move(texture);
    else
        textures_.emplace(std::string(property), std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    if (auto it = textures_.find(property); it != textures_.end()) return it->second;
    return nullptr;
}

void Material::SetTextureOffset(std::string_view property, const glm::vec2& offset) {
    if (!Finite(offset)) return Reject(name, "texture offset", property);
    if (auto it = offsets_.find(property); it != offsets_.end())
        it->second = offset;
    else
        offsets_.emplace(std::string(property), offset);
}

glm::vec2 Material::GetTextureOffset(std::string_view property) const {
    if (auto it = offsets_.find(property); it != offsets_.end()) return it->second;
    return glm::vec2(0);
}

void Material::SetTextureScale(std::string_view property, const glm::vec2& scale) {
    if (!Finite(scale)) return Reject(name, "texture scale", property);
    if (auto it = scales_.find(property); it != scales_.end())
        it->second = scale;
    else
        scales_.emplace(std::string(property), scale);
}

glm::vec2 Material::GetTextureScale(std::string_view property) const {
    if (auto it = scales_.find(property); it != scales_.end()) return it->second;
    return glm::vec2(1);
}

bool Material::HasProperty(std::string_view property) const {
    // An offset or scale alone is enough: after SetTextureOffset on "_MainTex" this is true,
    // though GetTexture still returns null.
    return property == kMainColor || floats_.contains(property) || colors_.contains(property) ||
        textures_.contains(property) || offsets_.contains(property) || scales_.contains(property);
}

std::shared_ptr<Texture> Material::mainTexture() const {
    // When both slots are filled, "_MainTex" wins.
    if (auto t = GetTexture("_MainTex")) return t;
    return GetTexture("_BaseMap");
}

std::shared_ptr<Material> Material::Clone() const {
    // The copy constructor duplicates the maps, so setting a property on the copy leaves the
    // original alone. The Texture objects themselves stay shared, since the maps hold shared
    // pointers.
    auto copy = std::make_shared<Material>(*this);
    // Cloning a clone adds the suffix again: "Glass (Instance)" becomes "Glass (Instance)
    // (Instance)".
    copy->name = name + " (Instance)";
    return copy;
}

}  // namespace vorn
