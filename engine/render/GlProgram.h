// A linked GLSL program and its uniform locations by name.
#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with *error holding the compiler's or linker's log.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
    void Use() const;
    unsigned id() const { return id_; }
    int Uniform(const char* name);  // -1 when the program has no such uniform

private:
    unsigned id_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine
