// The OpenGL ES 3.0 scene renderer: for every enabled camera it culls, batches (one
// instanced draw per mesh, sub-mesh and material), draws opaque batches nearest first, blob
// shadows, debug lines, then transparent objects and particles from far to near; lit by one
// directional light, ambient light and fog. Each material is drawn by the build of the mesh
// program it needs (MeshShader), flat-shaded ones from a per-face copy of their mesh. The frame is
// shown (and a requested screenshot taken) in Present, so the UI can draw on top in between.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Material.h"
#include "engine/render/MeshShader.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace engine {

class Camera;
class GpuMeshCache;

class Renderer : public RenderSystem {
public:
    explicit Renderer(std::unique_ptr<Window> window);  // the window's context becomes current
    ~Renderer() override;

    // Opens the window and adds the renderer to the runtime; null with *error on failure.
    static Renderer* Install(Runtime& runtime, const WindowOptions& options, std::string* error);
    // The same with a window already open.
    static Renderer* Install(Runtime& runtime, std::unique_ptr<Window> window, std::string* error);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    void Render() override;
    void Present(bool loadFollows) override;
    void EndFrame() override;
    bool DrawHeldFrame() override;
    void RequestScreenshot(std::string path) override;
    bool headless() const override { return false; }
    double restedSeconds() const override { return window_ ? window_->restedSeconds() : 0; }

    PixelImage ReadPixels();  // the frame drawn so far
    Window& window() { return *window_; }

private:
    struct FogUniforms {
        int mode, params, color;
    };
    static FogUniforms FogOf(GlProgram& p);
    // A program built when first drawn with (built: its id is set); a failed build is logged
    // once and not tried again.
    struct LateProgram {
        GlProgram program;
        bool failed = false;
    };
    bool BuildWhenFirstDrawn(LateProgram& late, const char* vertex, const char* fragment,
                             const char* what);
    bool ParticleProgramReady();  // built, its uniforms found (once, at the build)
    bool LineProgramReady();
    // One build of the mesh program, made when a material first needs it.
    struct MeshProgram {
        GlProgram program;
        int viewProj = -1, color = -1, cutoff = -1, toLight = -1, lightColor = -1, ambient = -1,
            cameraPos = -1;
        FogUniforms fog{};
        std::uint64_t pass = 0;  // the camera pass whose uniforms it holds
    };
    // What every mesh program of a camera pass is given.
    struct PassUniforms {
        Matrix4x4 viewProj;
        Vector3 cameraPos, toLight;
        Color lightColor, ambient;
        int fog = 0;
    };

    bool Init();
    void BeginDrawing();  // viewport and the state every frame starts from
    void RenderCamera(const Camera& camera);
    void SubmitCamera(const Camera& camera);  // the GL work of a camera whose list is built
    // What the picture of a lone camera's frame is made of, in bytes: the same bytes, the same
    // picture. False when it cannot be told (particles or debug lines move on their own).
    bool RecordFrame(const Camera& camera, std::vector<unsigned char>& out) const;
    void DrawMeshBatch(const DrawBatch& b);
    void DrawShadows(const Matrix4x4& viewProj, Vector3 cameraPos);
    void DrawParticles(const DrawBatch& b, const Matrix4x4& viewProj, const Camera& camera);
    void DrawLines(const Matrix4x4& viewProj);
    // Null when it does not build (logged once, the compiler's log in *error).
    MeshProgram* ProgramFor(const MeshShader& shader, std::string* error = nullptr);
    bool ApplyMaterial(const Material* m, const MeshShader& shader);  // false: nothing can draw it
    void ApplyBlend(const Material* m);
    void SetFog(const FogUniforms& f);

    std::unique_ptr<Window> window_;  // first: destroyed last, after every GL object
    std::string error_;
    std::unique_ptr<GpuMeshCache> meshes_;
    std::vector<std::uint64_t> released_;
    DrawList drawList_;
    std::array<std::unique_ptr<MeshProgram>, MeshShader::kCount> meshPrograms_;
    std::array<bool, MeshShader::kCount> meshProgramFailed_{};
    MeshProgram* current_ = nullptr;  // the mesh program in use, null after another program
    PassUniforms pass_;
    std::uint64_t passNumber_ = 0;
    GlProgram shadowProgram_;
    LateProgram particles_, lines_;
    FogUniforms shadowFog_{}, particleFog_{};
    int shadowViewProj_ = -1, shadowCameraPos_ = -1, shadowStrength_ = -1;
    int particleViewProj_ = -1, particleRight_ = -1, particleUp_ = -1, particleCameraPos_ = -1;
    int particleTint_ = -1, particlePremultiply_ = -1;
    int lineViewProj_ = -1;
    unsigned instanceVbo_ = 0, quadVbo_ = 0, shadowVao_ = 0, shadowVbo_ = 0;
    unsigned particleVao_ = 0, particleVbo_ = 0, lineVao_ = 0, lineVbo_ = 0;
    Material errorMaterial_;
    const Material* applied_ = nullptr;
    std::vector<float> scratch_;
    std::vector<unsigned char> record_, lastRecord_;  // of this frame and of the last one drawn
    const Camera* heldCamera_ = nullptr;
    bool unseen_ = false;  // this frame draws nothing at all
    std::vector<std::pair<float, int>> order_;
};

}  // namespace engine
