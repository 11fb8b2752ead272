// The render-mode table.
#include "controls/SwapRenderingMode.h"

#include "controls/MeshRendererQEV.h"
#include "documents/templateCtrl.h"

void SwapRenderingMode::ChangeRenderMode(engine::Material& m, BlendMode blendMode,
    networkLayer::templateCtrl* ctrl, MeshRendererQEV* meshRendererScript)
{
    using Factor = engine::Material::Factor;
    switch (blendMode) {
    // One and Zero make the source replace what is behind it, so a color.a left over from another
    // mode does not affect the blend.
    case BlendMode::Opaque:
        m.sourceBlend = Factor::One;
        m.destinationBlend = Factor::Zero;
        m.depthWrite = true;
        m.alphaTest = false;
        m.alphaBlend = false;
        m.premultipliedAlpha = false;
        m.specularHighlights = true;
        m.renderQueue = 2000;
        m.name = "Opaque";
        m.mode = 0;
        if (ctrl)
            ctrl->meshMaterial = 0;
        break;
    case BlendMode::Cutout:
        m.sourceBlend = Factor::One;
        m.destinationBlend = Factor::Zero;
        m.depthWrite = true;
        m.alphaTest = true;
        m.alphaBlend = false;
        m.premultipliedAlpha = false;
        m.renderQueue = 2450;
        // Returns instead of breaking, which skips the x-ray light refresh after the switch.
        return;
    case BlendMode::Fade:
        m.sourceBlend = Factor::SrcAlpha;
        m.destinationBlend = Factor::OneMinusSrcAlpha;
        m.depthWrite = false;
        m.alphaTest = false;
        m.alphaBlend = true;
        m.premultipliedAlpha = false;
        m.specularHighlights = false;
        m.renderQueue = 3000;
        // With SrcAlpha blending this shows about a third of the model over two thirds of what
        // lies behind it.
        m.color.a = 0.33f;
        m.name = "Fade";
        m.mode = 2;
        if (ctrl)
            ctrl->meshMaterial = 1;
        break;
    case BlendMode::Transparent:
        // The source is added at full strength and only the background is scaled by alpha: at an
        // output alpha of 0 the background stays whole and highlights still add to it.
        m.sourceBlend = Factor::One;
        m.destinationBlend = Factor::OneMinusSrcAlpha;
        m.depthWrite = false;
        m.alphaTest = false;
        m.alphaBlend = false;
        m.premultipliedAlpha = true;
        m.specularHighlights = true;
        m.renderQueue = 3000;
        m.color.a = 0.0f;
        m.name = "Transparent";
        m.mode = 3;
        if (ctrl)
            ctrl->meshMaterial = 2;
        break;
    }
    if (meshRendererScript)
        meshRendererScript->ActivateXRayLight();
}

// Must stay the inverse of the numbers ChangeRenderMode stores, which differ from the enum's own:
// Fade is 2 but stored as 1, Transparent is 3 but stored as 2.
SwapRenderingMode::BlendMode SwapRenderingMode::modeOfMeshMaterial(int meshMaterial)
{
    switch (meshMaterial) {
    case 1:
        return BlendMode::Fade;
    case 2:
        return BlendMode::Transparent;
    default:
        return BlendMode::Opaque;
    }
}
