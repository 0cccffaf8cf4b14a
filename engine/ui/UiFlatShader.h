// A program for the UI's solid shapes: the vertex colour alone. Dear ImGui's own program samples
// the font atlas's white texel for every pixel of a panel, and on a software rasterizer that
// sample costs as much again as the rest of the pixel. The switch travels in the draw list as
// callbacks, so whatever draws the list (the GL backend, a replay of it) draws with the same
// programs. Opaque shapes can be drawn with blending off, which the rasterizer does not have to
// read the pixels beneath for. Only used while its GL context is current.
#pragma once

#include <memory>
#include <string>

struct ImDrawList;
struct ImDrawCmd;

namespace engine {

class GlProgram;

class UiFlatShader {
public:
    UiFlatShader();
    ~UiFlatShader();  // frees the program: its GL context must still be current
    UiFlatShader(const UiFlatShader&) = delete;
    UiFlatShader& operator=(const UiFlatShader&) = delete;

    // False with *error holding the compiler's or linker's log.
    bool Build(std::string* error);
    // From here on the list's triangles take this program, blended or (opaque) not; End hands
    // them back to the backend and its blending.
    void Begin(ImDrawList* list, bool opaque = false);
    static void End(ImDrawList* list);
    // What a command of a list does to the drawing state.
    enum class Switch { None, Blended, Opaque, Backend };
    static Switch SwitchOf(const ImDrawCmd& cmd);
    // Forgets the program without freeing it (its GL context is gone).
    void Abandon();

private:
    static bool Use(const ImDrawCmd* cmd);  // false when the program could not be taken
    static void UseBlended(const ImDrawList* list, const ImDrawCmd* cmd);
    static void UseOpaque(const ImDrawList* list, const ImDrawCmd* cmd);

    std::unique_ptr<GlProgram> program_;
    int projection_ = -1;
};

}  // namespace engine
