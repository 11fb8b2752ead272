// Mesh uploads cached by id and revision, and one lit draw per mesh instance.
#include "engine/render/GlMeshRenderer.h"

#include "engine/render/GlProgram.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <vector>

namespace engine::render {

namespace {

// Draws meshes into a render texture with one shader program and a cache of vertex and index
// buffers kept by mesh id. The constructor builds the program and looks up its uniforms. Each
// render call sets the target, clear, lights and eye once, then for each drawable mesh gets its
// buffers from upload, its texture from the shared 2D renderer and its blending from applyState,
// which writes uniforms and so needs the program in use. The same call counts frames, and that
// count decides which buffers are freed. The GL context must be current throughout, destruction
// included.
const char* const vertexBody = R"(
in vec3 aPos;
in vec3 aNormal;
in vec2 aUv;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
void main()
{
    vNormal = uNormalMatrix * aNormal;
    vWorld = (uModel * vec4(aPos, 1.0)).xyz;
    vUv = aUv;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// uLit fades between full white light and ambient plus diffuse: an ambient of 0.35 with a white
// diffuse of 0.5 gives 0.35 + 0.65 * 0.5 = 0.675. The highlight is added after the alpha multiply,
// so with a source factor of One a nearly transparent surface still shows it at full strength. A
// discarded fragment writes no depth either, so cut-out holes do not hide what lies behind them.
const char* const fragmentBody = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uTowardsLight;
uniform vec3 uLightColor;
uniform vec3 uTowardsLight2;
uniform vec3 uLight2Color;
uniform vec3 uEye;
uniform float uAmbient;
uniform float uLit;
uniform float uTextured;
uniform float uCutoff;
uniform float uPremultiplied;
uniform float uSpecular;
uniform float uShininess;
out vec4 fragColor;
void main()
{
    vec4 base = uColor * mix(vec4(1.0), texture(uTexture, vUv), uTextured);
    if (base.a < uCutoff)
        discard;
    vec3 towardsEye = normalize(uEye - vWorld);
    // Both sides are drawn, so a face seen from behind is lit as the side facing the eye.
    vec3 n = normalize(vNormal);
    if (dot(n, towardsEye) < 0.0)
        n = -n;
    vec3 diffuse = max(dot(n, uTowardsLight), 0.0) * uLightColor + max(dot(n, uTowardsLight2), 0.0) * uLight2Color;
    vec3 light = mix(vec3(1.0), vec3(uAmbient) + (1.0 - uAmbient) * diffuse, uLit);
    vec3 h1 = normalize(uTowardsLight + towardsEye);
    vec3 h2 = normalize(uTowardsLight2 + towardsEye);
    vec3 highlight = uSpecular * uLit
        * (pow(max(dot(n, h1), 0.0), uShininess) * uLightColor + pow(max(dot(n, h2), 0.0), uShininess) * uLight2Color);
    vec3 lit = base.rgb * light * mix(1.0, base.a, uPremultiplied);
    fragColor = vec4(lit + highlight, base.a);
}
)";

// Interleaved vertex as it lies in the buffer. The attribute pointers in upload take their offsets
// and stride from it, so a changed field needs its component count changed there too.
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

// Meshes unseen for this many frames give their buffers back.
constexpr std::uint64_t evictAfterFrames = 600;

} // namespace

// The renderer and the GL table are kept by reference and must outlive this object. The attribute
// names are listed in the order that upload numbers them: 0, 1, 2. Without a program ok() is false
// and render draws nothing.
GlMeshRenderer::GlMeshRenderer(GlRenderer& renderer, const GlApi& gl)
    : renderer_(renderer)
    , gl_(gl)
{
    program_ = buildProgram(gl_, vertexBody, fragmentBody, { "aPos", "aNormal", "aUv" });
    if (!program_)
        return;
    mvp_ = gl_.GetUniformLocation(program_, "uMvp");
    model_ = gl_.GetUniformLocation(program_, "uModel");
    lightColor_ = gl_.GetUniformLocation(program_, "uLightColor");
    light2_ = gl_.GetUniformLocation(program_, "uTowardsLight2");
    light2Color_ = gl_.GetUniformLocation(program_, "uLight2Color");
    eye_ = gl_.GetUniformLocation(program_, "uEye");
    cutoff_ = gl_.GetUniformLocation(program_, "uCutoff");
    premultiplied_ = gl_.GetUniformLocation(program_, "uPremultiplied");
    specular_ = gl_.GetUniformLocation(program_, "uSpecular");
    shininess_ = gl_.GetUniformLocation(program_, "uShininess");
    normalMatrix_ = gl_.GetUniformLocation(program_, "uNormalMatrix");
    color_ = gl_.GetUniformLocation(program_, "uColor");
    light_ = gl_.GetUniformLocation(program_, "uTowardsLight");
    ambient_ = gl_.GetUniformLocation(program_, "uAmbient");
    lit_ = gl_.GetUniformLocation(program_, "uLit");
    textured_ = gl_.GetUniformLocation(program_, "uTextured");
    gl_.UseProgram(program_);
    // Uniform1i writes to the program in use, hence the UseProgram before it. The program keeps
    // the value, so setting the sampler once is enough as long as render binds its textures on
    // unit 0.
    gl_.Uniform1i(gl_.GetUniformLocation(program_, "uTexture"), 0);
}

GlMeshRenderer::~GlMeshRenderer()
{
    for (auto& [id, mesh] : meshes_) {
        gl_.DeleteVertexArrays(1, &mesh.vao);
        gl_.DeleteBuffers(1, &mesh.vbo);
        gl_.DeleteBuffers(1, &mesh.ibo);
    }
    if (program_)
        gl_.DeleteProgram(program_);
}

// Returns the mesh's cache entry, filling its buffers on first sight or when the revision differs.
// Two meshes sharing an id and a revision would both show the geometry uploaded first. The pointer
// stays valid while other entries are added, until the eviction at the end of render.
const GlMeshRenderer::GpuMesh* GlMeshRenderer::upload(const MeshDraw& draw)
{
    const Mesh& mesh = *draw.mesh;
    GpuMesh& gpu = meshes_[draw.meshId];
    gpu.lastFrame = frame_;
    // The vao test matters for a new entry, whose revision of 0 could match a mesh that is also at
    // revision 0.
    if (gpu.vao && gpu.revision == mesh.revision())
        return &gpu;
    if (!gpu.vao) {
        gl_.GenVertexArrays(1, &gpu.vao);
        gl_.GenBuffers(1, &gpu.vbo);
        gl_.GenBuffers(1, &gpu.ibo);
        gl_.BindVertexArray(gpu.vao);
        gl_.BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        // The vertex array remembers its index buffer, so this binding must happen while that
        // array is bound.
        gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        for (GLuint i = 0; i < 3; ++i)
            gl_.EnableVertexAttribArray(i);
        gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
            reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
            reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        gl_.VertexAttribPointer(
            2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    } else {
        gl_.BindVertexArray(gpu.vao);
        // Binding the vertex array brings back its index buffer but not the array buffer, which
        // BufferData below needs.
        gl_.BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    }
    const auto& positions = mesh.positions();
    const auto& normals = mesh.normals();
    const auto& uvs = mesh.uvs();
    std::vector<MeshVertex> vertices(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const glm::vec3 n = normals.size() == positions.size() ? normals[i] : glm::vec3(0, 0, 1);
        const glm::vec2 uv = uvs.size() == positions.size() ? uvs[i] : glm::vec2(0);
        vertices[i] = MeshVertex { { positions[i].x, positions[i].y, positions[i].z }, { n.x, n.y, n.z },
            { uv.x, uv.y } };
    }
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
        vertices.data(), GL_STATIC_DRAW);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
        static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)), mesh.indices().data(),
        GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding elsewhere cannot change this mesh's array.
    gl_.BindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices().size());
    gpu.revision = mesh.revision();
    gpu.hasNormals = normals.size() == positions.size() && !normals.empty();
    return &gpu;
}

void GlMeshRenderer::applyState(const MeshRenderState& state)
{
    const auto factor = [](MeshRenderState::Factor f) -> GLenum {
        switch (f) {
        case MeshRenderState::Factor::Zero:
            return GL_ZERO;
        case MeshRenderState::Factor::One:
            return GL_ONE;
        case MeshRenderState::Factor::SrcAlpha:
            return GL_SRC_ALPHA;
        case MeshRenderState::Factor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        }
        return GL_ONE;
    };
    // The target's alpha always accumulates coverage, so the widget can show it over its image.
    gl_.BlendFuncSeparate(factor(state.source), factor(state.destination), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.DepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
    // No alpha from 0 up is below -1, so an unset or non-finite cutoff drops nothing.
    const float cutoff = state.alphaCutoff && std::isfinite(*state.alphaCutoff) ? *state.alphaCutoff : -1.0f;
    gl_.Uniform1f(cutoff_, cutoff);
    gl_.Uniform1f(premultiplied_, state.premultipliedAlpha ? 1.0f : 0.0f);
    const float strength
        = std::isfinite(state.specularStrength) ? std::max(state.specularStrength, 0.0f) : 0.0f;
    gl_.Uniform1f(specular_, state.specularHighlights ? strength : 0.0f);
    // GLSL leaves pow(0, 0) undefined, so a shininess that is not positive and finite becomes 1.
    gl_.Uniform1f(shininess_, std::isfinite(state.shininess) && state.shininess > 0 ? state.shininess : 1.0f);
}

// Runs one whole pass. With no draws it still clears, marks the target as drawn and ages the
// cache.
void GlMeshRenderer::render(RenderTexture& target, const MeshCamera& camera, std::span<const MeshDraw> draws)
{
    ++frame_;
    if (!ok())
        return;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, target.drawFramebuffer());
    gl_.Viewport(0, 0, target.width(), target.height());
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Disable(GL_CULL_FACE); // model files wind their faces either way; draw both sides
    // Clearing obeys the scissor and the write masks, so they are reset first; a depth mask left
    // off would keep the old depth.
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.DepthMask(GL_TRUE);
    // Depth is cleared in every pass but colour only on request, so a second pass without a clear
    // colour draws over the first one's image regardless of its depth.
    GLbitfield clear = target.hasDepth() ? GL_DEPTH_BUFFER_BIT : 0;
    if (camera.clear) {
        gl_.ClearColor(camera.clear->r, camera.clear->g, camera.clear->b, camera.clear->a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (clear)
        gl_.Clear(clear);
    if (target.hasDepth()) {
        gl_.Enable(GL_DEPTH_TEST);
        // Equal depth must pass: the colour draw after a depth-only pass produces the very depths
        // already stored.
        gl_.DepthFunc(GL_LEQUAL);
    }
    gl_.Enable(GL_BLEND);
    gl_.UseProgram(program_);
    // A zero or non-finite direction falls back to +Z, which keeps NaN out of the lighting.
    const auto direction = [](glm::vec3 v) {
        const float length = glm::length(v);
        return std::isfinite(length) && length > 0 ? v / length : glm::vec3(0, 0, 1);
    };
    const glm::vec3 towardsLight = direction(camera.towardsLight);
    gl_.Uniform3f(light_, towardsLight.x, towardsLight.y, towardsLight.z);
    gl_.Uniform3f(lightColor_, camera.lightColor.r, camera.lightColor.g, camera.lightColor.b);
    // An absent second light is a black one: it adds nothing to either term.
    const MeshLight second = camera.secondLight.value_or(MeshLight { towardsLight, Color(0) });
    const glm::vec3 towardsLight2 = direction(second.towardsLight);
    gl_.Uniform3f(light2_, towardsLight2.x, towardsLight2.y, towardsLight2.z);
    gl_.Uniform3f(light2Color_, second.color.r, second.color.g, second.color.b);
    // The last column of the inverse view is the camera's world position: a view that moves the
    // world by -5 along z gives (0, 0, 5).
    const glm::vec3 eye = glm::vec3(glm::inverse(camera.view)[3]);
    gl_.Uniform3f(eye_, eye.x, eye.y, eye.z);
    gl_.Uniform1f(ambient_, camera.ambient);
    gl_.ActiveTexture(GL_TEXTURE0);
    const glm::mat4 viewProjection = camera.projection * camera.view;
    for (const MeshDraw& draw : draws) {
        // The cache is keyed by id, so meshes left at id 0 would all share one entry; they are
        // skipped.
        if (!draw.mesh || draw.mesh->indices().empty() || draw.meshId == 0)
            continue;
        const GpuMesh* gpu = upload(draw);
        // This lookup and upload can both change GL bindings, so the texture and vertex array are
        // bound only after them.
        const GLuint texture = renderer_.textureName(draw.texture);
        gl_.UseProgram(program_); // a texture upload leaves the program alone, but keep it explicit
        const glm::mat4 mvp = viewProjection * draw.model;
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling:
        // a scale of (2, 1, 1) halves a normal's x. The model matrix must be invertible.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draw.model)));
        gl_.UniformMatrix4fv(mvp_, 1, GL_FALSE, glm::value_ptr(mvp));
        gl_.UniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(draw.model));
        applyState(draw.state);
        gl_.UniformMatrix3fv(normalMatrix_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        gl_.Uniform4f(color_, draw.color.r, draw.color.g, draw.color.b, draw.color.a);
        gl_.Uniform1f(lit_, gpu->hasNormals ? 1.0f : 0.0f);
        gl_.Uniform1f(textured_, texture ? 1.0f : 0.0f);
        gl_.BindTexture(GL_TEXTURE_2D, texture);
        gl_.BindVertexArray(gpu->vao);
        // The first draw stores only the nearest depth, then the second blends colour where the
        // depth matches. Both use the same program and cutoff, so holes stay open. The depth
        // remains afterwards and hides later draws behind this surface, so blended meshes should
        // come far to near.
        if (!draw.state.depthWrite && draw.state.nearestSurfaceOnly && target.hasDepth()) {
            gl_.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            gl_.DepthMask(GL_TRUE);
            gl_.DrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
            gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            gl_.DepthMask(GL_FALSE);
        }
        gl_.DrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    gl_.BindVertexArray(0);
    // Depth testing and the depth mask are put back for whatever draws next; blending stays
    // enabled.
    gl_.Disable(GL_DEPTH_TEST);
    gl_.DepthMask(GL_TRUE);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    target.markDrawn();
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // A mesh last drawn in frame 10 is freed at the end of frame 611, when the gap first
        // exceeds 600. Running after the draw loop means no entry still in use is erased.
        if (frame_ - it->second.lastFrame > evictAfterFrames) {
            gl_.DeleteVertexArrays(1, &it->second.vao);
            gl_.DeleteBuffers(1, &it->second.vbo);
            gl_.DeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::render
