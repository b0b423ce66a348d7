#pragma once
// A material: a shader name and its named properties, shared by the images and renderers that use
// it (std::shared_ptr). Changing a shared material changes every user; Renderer::material() gives a
// renderer its own copy first.
//
// Property names follow the shader's: "_Color" is the main colour and reads and writes `color`;
// "_MainTex" or "_BaseMap" the main texture; anything else ("_Size", "_Glossiness") is free.
// Reading a property that was never set logs a warning and gives the neutral value.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace vorn {

class Material {
public:
    Material() = default;
    explicit Material(std::string materialName, std::string shaderName = {})
        : name(std::move(materialName)), shader(std::move(shaderName)) {}

    std::string name;
    std::string shader;
    glm::vec4 color{1, 1, 1, 1};

    // Floats.
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;  // 0 when unset
    // Colours; "_Color" is `color`.
    void SetColor(std::string_view property, const glm::vec4& value);
    glm::vec4 GetColor(std::string_view property) const;  // white when unset
    // Textures; a null texture clears the slot.
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    // Offset and tiling of a texture slot, in texture units; (0,0) and (1,1) when unset.
    void SetTextureOffset(std::string_view property, const glm::vec2& offset);
    glm::vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, const glm::vec2& scale);
    glm::vec2 GetTextureScale(std::string_view property) const;

    // Whether any kind of property of that name is set ("_Color" always is).
    bool HasProperty(std::string_view property) const;
    // "_MainTex", else "_BaseMap"; null when neither is set.
    std::shared_ptr<Texture> mainTexture() const;

    // A copy for one user; its name gains " (Instance)".
    std::shared_ptr<Material> Clone() const;

    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, glm::vec4, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const { return textures_; }

private:
    void Missing(std::string_view kind, std::string_view property) const;

    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, glm::vec4, std::less<>> colors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, glm::vec2, std::less<>> offsets_;
    std::map<std::string, glm::vec2, std::less<>> scales_;
};

}  // namespace vorn
