/*
 * Compiles a vertex and a fragment shader, links them and swaps the result in only once everything
 * has succeeded, so a failed Build leaves the previous program usable. Location then caches
 * uniform lookups for the program now held.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

namespace vorn {

namespace {
// Returns 0 on failure and writes to *error without a null check, so callers must pass a string.
GLuint Compile(GLenum kind, std::string_view source, std::string* error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.data();
    // The length is passed because a string_view need not end in a zero.
    auto length = static_cast<GLint>(source.size());
    glShaderSource(s, 1, &text, &length);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint n = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
    // At least one zeroed char, so an empty log still reads as an empty string.
    std::vector<char> log(static_cast<std::size_t>(std::max(n, 1)));
    glGetShaderInfoLog(s, n, nullptr, log.data());
    *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment, std::string* error) {
    std::string why;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, &why);
    // Skipped after a vertex failure, so that message is the one reported.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, &why) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (error) *error = std::string(name) + ": " + why;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked here and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
        std::vector<char> log(static_cast<std::size_t>(std::max(n, 1)));
        glGetProgramInfoLog(p, n, nullptr, log.data());
        if (error) *error = std::string(name) + ": link: " + log.data();
        glDeleteProgram(p);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = p;
    // Locations belong to one linked program, so the old ones may not be reused.
    locations_.clear();
    return true;
}

GLint GlProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, uniform);
    // A missing uniform's -1 is cached too; GL ignores sets to it.
    locations_.emplace(uniform, loc);
    return loc;
}

}  // namespace vorn
