#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shaders.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

GLenum ToGl(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::DstColor:
            return GL_DST_COLOR;
        case BlendFactor::SrcColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcAlphaSaturate:
            return GL_SRC_ALPHA_SATURATE;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

// Colour blends as the material says; the framebuffer's alpha stays opaque.
void BlendColour(GLenum src, GLenum dst) {
    glEnable(GL_BLEND);
    // The alpha factors give source * 0 + destination * 1: a fragment of alpha 0.3 over a cleared
    // alpha of 1 leaves 1.
    glBlendFuncSeparate(src, dst, GL_ZERO, GL_ONE);
}

}  // namespace

Renderer* Renderer::Install(Runtime& runtime, const WindowOptions& options, std::string* error) {
    std::string why;
    std::unique_ptr<Window> w = Window::Open(options, &why);
    if (!w) {
        if (error) *error = why;
        return nullptr;
    }
    return Install(runtime, std::move(w), error);
}

Renderer* Renderer::Install(Runtime& runtime, std::unique_ptr<Window> window, std::string* error) {
    Renderer& r = runtime.AddSubsystem<Renderer>(std::move(window));
    if (!r.ok()) {
        if (error) *error = r.error();
        return nullptr;
    }
    return &r;
}

Renderer::Renderer(std::unique_ptr<Window> window)
    : window_(std::move(window)), errorMaterial_(ShaderKind::Unlit, Color::magenta(), "Error") {
    if (!window_) {
        error_ = "the renderer has no window";
        return;
    }
    // Init makes GL calls straight away, and those need a current context.
    window_->MakeCurrent();
    // The hook just queues the id, so a mesh can be destroyed at any point without GL work
    // happening there; Render passes the queue to the mesh cache.
    Mesh::SetReleaseHook([this](std::uint64_t id) { released_.push_back(id); });
    // ok() looks at error_ alone, so a failure that gave no reason still needs some text here.
    if (!Init() && error_.empty()) error_ = "the renderer could not start";
}

Renderer::~Renderer() {
    // The hook captured this, so it must go before the members do, or a mesh released later would
    // write into a dead vector.
    Mesh::SetReleaseHook(nullptr);
    if (!window_) return;
    window_->MakeCurrent();
    meshes_.reset();
    // Names are still 0 when Init returned early or never ran, hence the tests below.
    unsigned buffers[] = {instanceVbo_, quadVbo_, shadowVbo_, particleVbo_, lineVbo_};
    for (unsigned b : buffers)
        if (b) glDeleteBuffers(1, &b);
    unsigned arrays[] = {shadowVao_, particleVao_, lineVao_};
    for (unsigned a : arrays)
        if (a) glDeleteVertexArrays(1, &a);
    // The programs go with the other members, before window_ (declared first) takes the context.
}

bool Renderer::Init() {
    std::string why;
    // The particles' and the debug lines' programs are built when first drawn (neither is on
    // the first picture); this one pays for the driver's compiler starting.
    if (!shadowProgram_.Build(shaders::kShadowVertex, shaders::kShadowFragment, &why)) {
        error_ = "cannot build the renderer's shaders: " + why;
        return false;
    }
    // The other mesh builds come when a material needs them; this one proves the sources compile.
    MeshShader plain;
    plain.shading = ShaderKind::LitFlat;
    if (!ProgramFor(plain, &why)) {
        error_ = "cannot build the renderer's mesh shader: " + why;
        return false;
    }
    shadowViewProj_ = shadowProgram_.Uniform("uViewProj");
    shadowCameraPos_ = shadowProgram_.Uniform("uCameraPos");
    shadowStrength_ = shadowProgram_.Uniform("uStrength");
    shadowFog_ = FogOf(shadowProgram_);

    glGenBuffers(1, &instanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, 64 * 64, nullptr, GL_STREAM_DRAW);
    meshes_ = std::make_unique<GpuMeshCache>(instanceVbo_);

    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);

    auto quadArray = [&](unsigned& vao, unsigned& vbo) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
    };
    quadArray(shadowVao_, shadowVbo_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribDivisor(1, 1);

    quadArray(particleVao_, particleVbo_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 32, nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(16));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 28, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<void*>(12));
    glBindVertexArray(0);

    GLenum e = glGetError();
    if (e != GL_NO_ERROR) {
        error_ = "GL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    return true;
}

Renderer::FogUniforms Renderer::FogOf(GlProgram& p) {
    return FogUniforms{p.Uniform("uFogMode"), p.Uniform("uFogParams"), p.Uniform("uFogColor")};
}

bool Renderer::BuildWhenFirstDrawn(LateProgram& late, const char* vertex, const char* fragment,
                                   const char* what) {
    if (late.failed) return false;
    std::string why;
    if (late.program.Build(vertex, fragment, &why)) return true;
    late.failed = true;
    Log::Error(std::string("cannot build the ") + what + " shader; they are not drawn: " + why);
    return false;
}

bool Renderer::ParticleProgramReady() {
    GlProgram& p = particles_.program;
    if (p.id()) return true;
    if (!BuildWhenFirstDrawn(particles_, shaders::kParticleVertex, shaders::kParticleFragment,
                             "particles'"))
        return false;
    particleViewProj_ = p.Uniform("uViewProj");
    particleRight_ = p.Uniform("uCamRight");
    particleUp_ = p.Uniform("uCamUp");
    particleCameraPos_ = p.Uniform("uCameraPos");
    particleTint_ = p.Uniform("uTint");
    particlePremultiply_ = p.Uniform("uPremultiply");
    particleFog_ = FogOf(p);
    return true;
}

bool Renderer::LineProgramReady() {
    if (lines_.program.id()) return true;
    if (!BuildWhenFirstDrawn(lines_, shaders::kLineVertex, shaders::kLineFragment, "debug lines'"))
        return false;
    lineViewProj_ = lines_.program.Uniform("uViewProj");
    return true;
}

void Renderer::Render() {
    stats_ = RenderStats{};
    held_ = unseen_ = false;
    heldCamera_ = nullptr;
    if (!ok()) return;
    for (std::uint64_t id : released_) meshes_->Release(id);
    released_.clear();
    auto shown = Clock::now();
    window_->ShowQueuedFrame();
    stats_.presentSeconds = Since(shown);
    window_->RefreshSize();

    std::vector<Camera*> cameras = Camera::enabledCameras();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    const bool mayRest = window_->restsWhenUnchanged() && screenshotPath_.empty();
    // Uncovered without focus (no window manager gives it back): the picture is drawn once.
    if (mayRest && window_->unseen() && !window_->redrawRequested()) {
        held_ = unseen_ = true;
        lastRecord_.clear();  // shown again, it draws afresh
        return;
    }
    if (mayRest && cameras.size() == 1) {
        // The list is built either way; only the GL work waits to see if anything changed.
        const Camera& cam = *cameras[0];
        Matrix4x4 viewProj = cam.viewProjectionMatrix();
        drawList_.Build({viewProj, cam.transform()->position(), cam.cullingMask},
                        MeshRenderer::enabledRenderers(), ParticleSystem::enabledSystems());
        const bool known = RecordFrame(cam, record_);
        const bool redraw = window_->TakeRedrawRequest();
        if (known && !redraw && record_ == lastRecord_) {
            held_ = true;
            heldCamera_ = &cam;
            return;
        }
        if (known)
            lastRecord_.swap(record_);
        else
            lastRecord_.clear();
        BeginDrawing();
        SubmitCamera(cam);
        return;
    }
    lastRecord_.clear();
    window_->TakeRedrawRequest();
    BeginDrawing();
    if (cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    for (Camera* c : cameras) RenderCamera(*c);
}

bool Renderer::DrawHeldFrame() {
    if (!held_) return true;
    if (unseen_ || !heldCamera_) return false;
    held_ = false;
    BeginDrawing();
    SubmitCamera(*heldCamera_);
    heldCamera_ = nullptr;
    return true;
}

void Renderer::BeginDrawing() {
    glViewport(0, 0, window_->drawableWidth(), window_->drawableHeight());
    glDisable(GL_SCISSOR_TEST);  // the UI may have left it on
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

namespace {

template <typename T>
void Put(std::vector<unsigned char>& out, const T& v) {
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
}

}  // namespace

bool Renderer::RecordFrame(const Camera& camera, std::vector<unsigned char>& out) const {
    out.clear();
    if (!DebugDraw::lines().empty()) return false;
    Put(out, window_->drawableWidth());
    Put(out, window_->drawableHeight());
    Put(out, camera.clearFlags);
    Put(out, camera.backgroundColor);
    Put(out, camera.viewProjectionMatrix());
    Put(out, camera.transform()->position());
    Put(out, camera.transform()->rotation());
    Put(out, RenderSettings::ambientLight);
    Put(out, MeshShader::SceneFog());
    Put(out, RenderSettings::fogColor);
    Put(out, RenderSettings::fogDensity);
    Put(out, RenderSettings::fogStartDistance);
    Put(out, RenderSettings::fogEndDistance);
    Put(out, RenderSettings::blobShadowStrength);
    if (const Light* sun = Light::main()) {
        Put(out, sun->direction());
        Put(out, sun->color);
        Put(out, sun->intensity);
    }
    for (const DrawBatch& b : drawList_.batches()) {
        if (b.particles) {
            if (!b.particles->particles().empty()) return false;
            continue;
        }
        Put(out, b.mesh ? b.mesh->id() : 0);
        Put(out, b.mesh ? b.mesh->version() : 0);
        Put(out, b.subMesh);
        Put(out, b.firstInstance);
        Put(out, b.instanceCount);
        Put(out, b.mirrored);
        Put(out, b.material);
        if (const Material* m = b.material) {
            Put(out, m->color());
            Put(out, m->cutoff());
            Put(out, m->srcBlend());
            Put(out, m->dstBlend());
            Put(out, m->zWrite());
            Put(out, MeshShader::For(*m, MeshShader::SceneFog()).index());
        }
    }
    for (const Matrix4x4& m : drawList_.instances()) Put(out, m);
    for (const BlobShadow& s : drawList_.shadows()) Put(out, s);
    return true;
}

void Renderer::SetFog(const FogUniforms& f) {
    if (f.mode >= 0) glUniform1i(f.mode, MeshShader::SceneFog());
    glUniform3f(f.params, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                RenderSettings::fogDensity);
    Color c = RenderSettings::fogColor;
    glUniform3f(f.color, c.r, c.g, c.b);
}

void Renderer::RenderCamera(const Camera& camera) {
    Matrix4x4 viewProj = camera.viewProjectionMatrix();
    drawList_.Build({viewProj, camera.transform()->position(), camera.cullingMask},
                    MeshRenderer::enabledRenderers(), ParticleSystem::enabledSystems());
    SubmitCamera(camera);
}

void Renderer::SubmitCamera(const Camera& camera) {
    Color bg = camera.backgroundColor;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            glClearColor(bg.r, bg.g, bg.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    Matrix4x4 viewProj = camera.viewProjectionMatrix();
    Vector3 camPos = camera.transform()->position();
    stats_.cullSeconds += drawList_.cullSeconds();
    stats_.batchSeconds += drawList_.batchSeconds();
    stats_.visibleRenderers += drawList_.visibleRenderers();
    stats_.culledRenderers += drawList_.culledRenderers();

    auto t = Clock::now();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // front faces wind clockwise on screen
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    const auto& inst = drawList_.instances();
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(std::max<size_t>(inst.size(), 1) * sizeof(Matrix4x4)),
                 inst.empty() ? nullptr : inst.data(), GL_STREAM_DRAW);

    // Mesh programs take these when first used in this pass.
    ++passNumber_;
    pass_.viewProj = viewProj;
    pass_.cameraPos = camPos;
    pass_.ambient = RenderSettings::ambientLight;
    pass_.fog = MeshShader::SceneFog();
    if (const Light* sun = Light::main()) {
        pass_.toLight = -sun->direction().normalized();
        pass_.lightColor = sun->color * sun->intensity;
    } else {
        pass_.toLight = {0, 1, 0};
        pass_.lightColor = Color(0, 0, 0);
    }
    current_ = nullptr;
    applied_ = nullptr;

    const auto& batches = drawList_.batches();
    int late = drawList_.firstLateBatch();
    for (int i = 0; i < late; ++i) DrawMeshBatch(batches[size_t(i)]);
    DrawShadows(viewProj, camPos);
    DrawLines(viewProj);
    for (size_t i = size_t(late); i < batches.size(); ++i) {
        const DrawBatch& b = batches[i];
        if (b.particles)
            DrawParticles(b, viewProj, camera);
        else
            DrawMeshBatch(b);
    }

    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    stats_.submitSeconds += Since(t);
}

// Builds a program on first use and keeps it in the slot of the shader's index. The slots own the
// programs through pointers, so current_ stays valid while others are added.
Renderer::MeshProgram* Renderer::ProgramFor(const MeshShader& shader, std::string* error) {
    int i = shader.index();
    if (meshPrograms_[size_t(i)]) return meshPrograms_[size_t(i)].get();
    // A failed build is remembered, otherwise it would be compiled and logged again for each batch
    // that asks for it.
    if (meshProgramFailed_[size_t(i)]) return nullptr;
    auto p = std::make_unique<MeshProgram>();
    std::string why;
    if (!p->program.Build(shader.VertexSource().c_str(), shader.FragmentSource().c_str(), &why)) {
        meshProgramFailed_[size_t(i)] = true;
        Log::Error("cannot build mesh shader " + std::to_string(i) + ": " + why);
        if (error) *error = why;
        return nullptr;
    }
    GlProgram& g = p->program;
    p->viewProj = g.Uniform("uViewProj");
    p->color = g.Uniform("uColor");
    p->cutoff = g.Uniform("uCutoff");
    p->toLight = g.Uniform("uToLight");
    p->lightColor = g.Uniform("uLightColor");
    p->ambient = g.Uniform("uAmbient");
    p->cameraPos = g.Uniform("uCameraPos");
    p->fog = {-1, g.Uniform("uFogParams"), g.Uniform("uFogColor")};
    meshPrograms_[size_t(i)] = std::move(p);
    return meshPrograms_[size_t(i)].get();
}

// Sends as little state as it can, on three levels: the program when it changes, the pass uniforms
// on the program's first use in a pass, and the material when it differs from the last. The
// material must not be null. A program that does not build returns before any state is touched, so
// the remembered state stays true.
bool Renderer::ApplyMaterial(const Material* m, const MeshShader& shader) {
    MeshProgram* p = ProgramFor(shader);
    if (!p) return false;
    if (p != current_) {
        p->program.Use();
        current_ = p;
        applied_ = nullptr;  // the material's uniforms live in the program
        // Uniform values stay in a program while others are in use, so coming back to it within a
        // pass needs no resend. A new program holds 0 and passNumber_ is at least 1 by the first
        // draw, so it is filled then.
        if (p->pass != passNumber_) {
            p->pass = passNumber_;
            const PassUniforms& u = pass_;
            glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, u.viewProj.c.data());
            glUniform3f(p->cameraPos, u.cameraPos.x, u.cameraPos.y, u.cameraPos.z);
            glUniform3f(p->ambient, u.ambient.r, u.ambient.g, u.ambient.b);
            glUniform3f(p->toLight, u.toLight.x, u.toLight.y, u.toLight.z);
            glUniform3f(p->lightColor, u.lightColor.r, u.lightColor.g, u.lightColor.b);
            if (shader.fog) SetFog(p->fog);
        }
    }
    // Batches with materials A, A, B on one program set colour, blending and depth writes twice,
    // not three times. This relies on applied_ being cleared at each program change.
    if (m == applied_) return true;
    applied_ = m;
    Color c = m->color();
    glUniform4f(p->color, c.r, c.g, c.b, c.a);
    if (shader.alphaTest) glUniform1f(p->cutoff, m->cutoff());
    ApplyBlend(m);
    glDepthMask(m->zWrite() ? GL_TRUE : GL_FALSE);
    return true;
}

void Renderer::ApplyBlend(const Material* m) {
    if (m && m->blends())
        BlendColour(ToGl(m->srcBlend()), ToGl(m->dstBlend()));
    else
        glDisable(GL_BLEND);
}

void Renderer::DrawMeshBatch(const DrawBatch& b) {
    const Material* m = b.material ? b.material : &errorMaterial_;
    MeshShader shader = MeshShader::For(*m, pass_.fog);
    bool uploaded = false;
    const GpuMesh& g = meshes_->Get(*b.mesh, shader.faceNormals(), &uploaded);
    if (uploaded) stats_.meshUploads++;
    if (size_t(b.subMesh) >= g.subMeshes.size()) return;
    const GpuMesh::Range& range = g.subMeshes[size_t(b.subMesh)];
    if (range.count == 0 || b.instanceCount == 0) return;
    if (!ApplyMaterial(m, shader)) return;
    glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    std::uintptr_t base = std::uintptr_t(b.firstInstance) * sizeof(Matrix4x4);
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(GLuint(4 + c), 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                              reinterpret_cast<void*>(base + std::uintptr_t(c) * 16));
    glDrawElementsInstanced(GL_TRIANGLES, range.count, g.indexType,
                            reinterpret_cast<void*>(range.offset), b.instanceCount);
    stats_.drawCalls++;
    stats_.batches++;
    stats_.instances += b.instanceCount;
    stats_.triangles += range.count / 3 * b.instanceCount;
}

void Renderer::DrawShadows(const Matrix4x4& viewProj, Vector3 camPos) {
    const auto& shadows = drawList_.shadows();
    if (shadows.empty() || RenderSettings::blobShadowStrength <= 0) return;
    scratch_.clear();
    for (const BlobShadow& s : shadows)
        scratch_.insert(scratch_.end(), {s.center.x, s.center.y, s.center.z, s.radius});
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    shadowProgram_.Use();
    glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, viewProj.c.data());
    glUniform3f(shadowCameraPos_, camPos.x, camPos.y, camPos.z);
    glUniform1f(shadowStrength_, std::clamp(RenderSettings::blobShadowStrength, 0.0f, 1.0f));
    SetFog(shadowFog_);
    glDisable(GL_CULL_FACE);
    BlendColour(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -4);
    glBindVertexArray(shadowVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(shadows.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    applied_ = nullptr;  // blend and depth-write state changed under the mesh program
    current_ = nullptr;
    stats_.drawCalls++;
    stats_.shadows += int(shadows.size());
}

void Renderer::DrawParticles(const DrawBatch& b, const Matrix4x4& viewProj, const Camera& camera) {
    const ParticleSystem& ps = *b.particles;
    const auto& parts = ps.particles();
    if (parts.empty() || !ParticleProgramReady()) return;
    Vector3 camPos = camera.transform()->position();
    order_.clear();
    for (size_t i = 0; i < parts.size(); ++i)
        order_.emplace_back((parts[i].position - camPos).sqrMagnitude(), int(i));
    std::sort(order_.begin(), order_.end(),
              [](const auto& x, const auto& y) { return x.first > y.first; });
    scratch_.clear();
    for (const auto& [d, i] : order_) {
        const Particle& p = parts[size_t(i)];
        Color c = ps.ColorOf(p);
        scratch_.insert(scratch_.end(), {p.position.x, p.position.y, p.position.z, ps.SizeOf(p),
                                         c.r, c.g, c.b, c.a});
    }
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    particles_.program.Use();
    glUniformMatrix4fv(particleViewProj_, 1, GL_FALSE, viewProj.c.data());
    Vector3 r = camera.transform()->right(), u = camera.transform()->up();
    glUniform3f(particleRight_, r.x, r.y, r.z);
    glUniform3f(particleUp_, u.x, u.y, u.z);
    glUniform3f(particleCameraPos_, camPos.x, camPos.y, camPos.z);
    Color tint = b.material ? b.material->color() : Color::white();
    glUniform4f(particleTint_, tint.r, tint.g, tint.b, tint.a);
    glUniform1i(particlePremultiply_, b.material && b.material->premultiplyAlpha() ? 1 : 0);
    SetFog(particleFog_);
    if (b.material && b.material->blends())
        ApplyBlend(b.material);
    else
        BlendColour(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(parts.size()));
    glEnable(GL_CULL_FACE);
    applied_ = nullptr;
    current_ = nullptr;
    stats_.drawCalls++;
    stats_.particles += int(parts.size());
}

void Renderer::DrawLines(const Matrix4x4& viewProj) {
    const auto& lines = DebugDraw::lines();
    if (lines.empty() || !LineProgramReady()) return;
    scratch_.clear();
    int depthTested = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (const DebugLine& l : lines) {
            if (l.depthTest != (pass == 0)) continue;
            for (Vector3 p : {l.a, l.b})
                scratch_.insert(scratch_.end(),
                                {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
            if (pass == 0) ++depthTested;
        }
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    lines_.program.Use();
    glUniformMatrix4fv(lineViewProj_, 1, GL_FALSE, viewProj.c.data());
    BlendColour(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(lineVao_);
    if (depthTested > 0) {
        glDrawArrays(GL_LINES, 0, depthTested * 2);
        stats_.drawCalls++;
    }
    int rest = int(lines.size()) - depthTested;
    if (rest > 0) {
        glDisable(GL_DEPTH_TEST);
        glDrawArrays(GL_LINES, depthTested * 2, rest * 2);
        glEnable(GL_DEPTH_TEST);
        stats_.drawCalls++;
    }
    applied_ = nullptr;
    current_ = nullptr;
    stats_.debugLines += int(lines.size());
}

PixelImage Renderer::ReadPixels() {
    PixelImage img;
    if (!ok()) return img;
    img.width = window_->drawableWidth();
    img.height = window_->drawableHeight();
    std::vector<std::uint8_t> raw(size_t(img.width) * size_t(img.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    img.rgba.resize(raw.size());
    size_t row = size_t(img.width) * 4;
    for (int y = 0; y < img.height; ++y)  // GL's rows run bottom-up
        std::copy_n(raw.data() + size_t(img.height - 1 - y) * row, row,
                    img.rgba.data() + size_t(y) * row);
    return img;
}

void Renderer::RequestScreenshot(std::string path) {
    // Replaces a request still waiting. An empty path counts as no request.
    screenshotPath_ = std::move(path);
    screenshotError_.clear();
}

void Renderer::Present(bool loadFollows) {
    if (ok() && held_) {
        window_->Rest();  // nothing new: the window keeps its picture
        held_ = false;
        stats_.rested = true;
    } else if (ok()) {
        if (!screenshotPath_.empty()) {
            PixelImage img = ReadPixels();
            for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
            std::string why;
            if (img.WritePng(screenshotPath_, &why)) {
                screenshotError_.clear();
                Log::Message("screenshot written to " + screenshotPath_);
            } else {
                screenshotError_ = why;
                Log::Error(why);
            }
            screenshotPath_.clear();
        }
        auto t = Clock::now();
        if (loadFollows)
            window_->PresentNow();
        else
            window_->Present();
        stats_.presentSeconds += Since(t);
    } else if (!screenshotPath_.empty()) {
        screenshotError_ = "no screenshot: " + error_;
        screenshotPath_.clear();
    }
}

void Renderer::EndFrame() { DebugDraw::Expire(Time::timeAsDouble()); }

}  // namespace engine
