#pragma once
// A linked GLSL program with its uniform locations looked up once by name. Needs a current GL
// context for its whole life; the owner deletes it before the context goes.
#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vorn {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the compiler's words in *error.
    bool Build(std::string_view name, std::string_view vertex, std::string_view fragment, std::string* error);
    void Use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }

    // Uniform names are string literals: the cache is keyed by their address.
    GLint Location(const char* uniform);
    void Set(const char* uniform, int v) { glUniform1i(Location(uniform), v); }
    void Set(const char* uniform, float v) { glUniform1f(Location(uniform), v); }
    void Set(const char* uniform, const glm::vec2& v) { glUniform2f(Location(uniform), v.x, v.y); }
    void Set(const char* uniform, const glm::vec3& v) { glUniform3f(Location(uniform), v.x, v.y, v.z); }
    void Set(const char* uniform, const glm::vec4& v) { glUniform4f(Location(uniform), v.x, v.y, v.z, v.w); }
    void Set(const char* uniform, const glm::mat3& m) { glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, &m[0][0]); }
    void Set(const char* uniform, const glm::mat4& m) { glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint id_ = 0;
    std::unordered_map<const char*, GLint> locations_;
};

}  // namespace vorn
