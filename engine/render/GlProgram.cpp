#include "engine/render/GlProgram.h"

#include <GLES3/gl3.h>

#include <vector>

namespace engine {

namespace {
// The compiler's or linker's log: shaders and programs differ only in their two getters.
template <typename GetParam, typename GetLog>
std::string InfoLog(GLuint id, GetParam getParam, GetLog getLog) {
    GLint len = 0;
    getParam(id, GL_INFO_LOG_LENGTH, &len);
    // At least one char, zero-initialized, so the result is a valid empty string when there is no
    // log.
    std::vector<char> log(size_t(len > 1 ? len : 1));
    getLog(id, GLsizei(log.size()), nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum type, const char* src, std::string* error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        if (error)
            *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                     " shader: " + InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vs, const char* fs, std::string* error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only flagged here; GL frees them together with the program, on the
    // failure path too.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (error) *error = "link: " + InfoLog(p, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(p);
        return false;
    }
    // The old program goes only once the new one has linked, so a failed Build leaves the previous
    // one usable.
    if (id_) glDeleteProgram(id_);
    id_ = p;
    // Locations belong to one linked program; kept ones could point at the wrong uniform in the
    // new program.
    uniforms_.clear();
    return true;
}

void GlProgram::Use() const { glUseProgram(id_); }

int GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int loc = glGetUniformLocation(id_, name);
    // A -1 is stored as well, so a missing uniform is asked for only once per build.
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace engine
