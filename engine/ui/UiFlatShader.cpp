#include "engine/ui/UiFlatShader.h"

#include <GLES3/gl3.h>
#include <imgui.h>

#include "engine/render/GlProgram.h"

namespace engine {

namespace {

// The backend's vertex layout and transform, so both programs place a vertex on the same pixel
// and give it the same colour.
const char* const kVertex = R"(#version 300 es
precision highp float;
layout (location = 0) in vec2 Position;
layout (location = 1) in vec2 UV;
layout (location = 2) in vec4 Color;
uniform mat4 ProjMtx;
out vec4 Frag_Color;
void main() {
    Frag_Color = Color;
    gl_Position = ProjMtx * vec4(Position.xy, 0, 1);
}
)";

const char* const kFragment = R"(#version 300 es
precision mediump float;
in vec4 Frag_Color;
layout (location = 0) out vec4 Out_Color;
void main() { Out_Color = Frag_Color; }
)";

}  // namespace

UiFlatShader::UiFlatShader() = default;
UiFlatShader::~UiFlatShader() = default;

bool UiFlatShader::Build(std::string* error) {
    auto program = std::make_unique<GlProgram>();
    if (!program->Build(kVertex, kFragment, error)) return false;
    projection_ = program->Uniform("ProjMtx");
    program_ = std::move(program);
    return true;
}

void UiFlatShader::Begin(ImDrawList* list, bool opaque) {
    if (program_)
        list->AddCallback(opaque ? &UiFlatShader::UseOpaque : &UiFlatShader::UseBlended, this);
}

void UiFlatShader::End(ImDrawList* list) {
    list->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

void UiFlatShader::Abandon() { (void)program_.release(); }

UiFlatShader::Switch UiFlatShader::SwitchOf(const ImDrawCmd& cmd) {
    if (cmd.UserCallback == &UiFlatShader::UseBlended) return Switch::Blended;
    if (cmd.UserCallback == &UiFlatShader::UseOpaque) return Switch::Opaque;
    if (cmd.UserCallback == ImDrawCallback_ResetRenderState) return Switch::Backend;
    return Switch::None;
}

void UiFlatShader::UseBlended(const ImDrawList*, const ImDrawCmd* cmd) {
    if (Use(cmd)) glEnable(GL_BLEND);
}

void UiFlatShader::UseOpaque(const ImDrawList*, const ImDrawCmd* cmd) {
    if (Use(cmd)) glDisable(GL_BLEND);
}

bool UiFlatShader::Use(const ImDrawCmd* cmd) {
    const auto* self = static_cast<const UiFlatShader*>(cmd->UserCallbackData);
    if (!self->program_) return false;
    // The backend's program (or ours, between blended and opaque) is current here, with the
    // frame's projection already set: take that one, so the two programs can never disagree on
    // where a vertex lands.
    GLint backend = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &backend);
    GLint location = backend ? glGetUniformLocation(GLuint(backend), "ProjMtx") : -1;
    if (location < 0) return false;  // not the backend's program: leave the drawing to it
    float projection[16];
    glGetUniformfv(GLuint(backend), location, projection);
    glUseProgram(self->program_->id());
    glUniformMatrix4fv(self->projection_, 1, GL_FALSE, projection);
    return true;
}

}  // namespace engine
