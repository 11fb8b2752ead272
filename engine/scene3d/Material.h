// Surface look of a mesh: colour, main texture and how it is blended and depth-tested.
#pragma once

#include "engine/gfx/Texture2D.h"
#include "engine/render/GlMeshRenderer.h"

#include <memory>
#include <string>

namespace engine {

// A plain value: each renderer holds its own copy, so changing one model's mode leaves the
// others alone. Lower render queues are drawn first; from 3000 up the draws are sorted
// back to front.
class Material {
public:
    using Factor = render::MeshRenderState::Factor;

    static constexpr int transparentQueue = 3000;

    std::string name;
    render::Color color { 1.0f };
    std::shared_ptr<Texture2D> mainTexture;
    Factor sourceBlend { Factor::One };
    Factor destinationBlend { Factor::Zero };
    bool depthWrite { true };
    bool alphaTest { false };
    float alphaCutoff { 0.5f };
    bool alphaBlend { false };
    bool premultipliedAlpha { false };
    bool specularHighlights { true };
    int renderQueue { 2000 };
    // The look's mode number, kept with the material for whoever switched it.
    float mode { 0.0f };

    render::MeshRenderState renderState() const
    {
        render::MeshRenderState state;
        state.source = sourceBlend;
        state.destination = destinationBlend;
        state.depthWrite = depthWrite;
        if (alphaTest)
            state.alphaCutoff = alphaCutoff;
        state.premultipliedAlpha = premultipliedAlpha;
        state.specularHighlights = specularHighlights;
        return state;
    }
};

} // namespace engine
