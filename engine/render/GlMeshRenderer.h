// Lit, textured meshes drawn into a render texture with depth: the 3D pass behind model widgets.
#pragma once

#include "engine/gfx/Mesh.h"
#include "engine/render/GlRenderer.h"

#include <glm/mat4x4.hpp>
#include <span>
#include <unordered_map>

namespace engine::render {

// How one draw blends and writes depth. The defaults are plain alpha blending with depth
// writes and no highlights.
struct MeshRenderState {
    enum class Factor { Zero, One, SrcAlpha, OneMinusSrcAlpha };
    Factor source = Factor::SrcAlpha;
    Factor destination = Factor::OneMinusSrcAlpha;
    bool depthWrite = true;
    // Without depth writes, blended meshes drawn on a target with depth still show only
    // their surface nearest the eye: a depth-only pass goes first, so the faces behind do
    // not add layers to the blend.
    bool nearestSurfaceOnly = true;
    // Fragments whose alpha is below the cutoff are dropped; none when not set.
    std::optional<float> alphaCutoff;
    // The lit colour is multiplied by its alpha before blending; highlights are not.
    bool premultipliedAlpha = false;
    bool specularHighlights = false;
    float shininess = 32.0f;
    // Highlight brightness relative to the light's colour.
    float specularStrength = 0.25f;
};

// One mesh instance. `meshId` names the mesh for the GPU cache as TextureRef ids name
// textures: unique per mesh object, the upload repeated when the mesh's revision changes.
struct MeshDraw {
    const Mesh* mesh = nullptr;
    std::uint64_t meshId = 0;
    glm::mat4 model { 1.0f };
    TextureRef texture; // none: the colour alone
    Color color { 1.0f };
    MeshRenderState state {};
};

// A second directional light, added to the first one's diffuse and highlight terms.
struct MeshLight {
    glm::vec3 towardsLight { 0.0f, 0.0f, 1.0f };
    Color color { 1.0f };
};

// A camera as matrices, with up to two directional lights in world space (Blinn-Phong).
struct MeshCamera {
    glm::mat4 view { 1.0f };
    glm::mat4 projection { 1.0f };
    std::optional<Color> clear = Color(0, 0, 0, 0);
    glm::vec3 towardsLight { 0.0f, 0.0f, 1.0f };
    Color lightColor { 1.0f };
    std::optional<MeshLight> secondLight;
    float ambient = 0.35f; // share of the colour that unlit faces keep
};

// Shares the 2D renderer's texture uploads. Meshes without normals are drawn unlit; both
// sides of every face are drawn and lit as the side that faces the eye. Each render marks the
// running engine's frame for redraw (RenderTexture::markDrawn), so render into targets in update
// or late update.
class GlMeshRenderer {
public:
    explicit GlMeshRenderer(GlRenderer& renderer, const GlApi& gl);
    ~GlMeshRenderer();
    GlMeshRenderer(const GlMeshRenderer&) = delete;
    GlMeshRenderer& operator=(const GlMeshRenderer&) = delete;

    bool ok() const { return program_ != 0; }

    // Draws with depth testing when the target has depth, else in the given order; each
    // draw with its own blend and depth-write state.
    void render(RenderTexture& target, const MeshCamera& camera, std::span<const MeshDraw> draws);

    std::size_t cachedMeshes() const { return meshes_.size(); }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        std::uint64_t revision = 0;
        bool hasNormals = false;
        std::uint64_t lastFrame = 0;
    };
    const GpuMesh* upload(const MeshDraw& draw);

    GlRenderer& renderer_;
    const GlApi& gl_;
    GLuint program_ = 0;
    void applyState(const MeshRenderState& state);

    GLint mvp_ = -1, model_ = -1, normalMatrix_ = -1, color_ = -1, light_ = -1, lightColor_ = -1,
          light2_ = -1, light2Color_ = -1, eye_ = -1, ambient_ = -1, lit_ = -1, textured_ = -1, cutoff_ = -1,
          premultiplied_ = -1, specular_ = -1, shininess_ = -1;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::uint64_t frame_ = 0;
};

} // namespace engine::render
