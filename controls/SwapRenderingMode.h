// The four looks of a model's material (opaque, cut out, faded, transparent) and switching between them.
#pragma once

#include "engine/scene3d/Material.h"

class MeshRendererQEV;

namespace networkLayer {
class templateCtrl;
}

class SwapRenderingMode {
public:
    enum class BlendMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

    // Sets the material's render states for the mode; writes ctrl's meshMaterial when a
    // record is given (not for Cutout) and refreshes the widget's x-ray light when one is
    // given (not after Cutout). The material's red, green and blue stay.
    static void ChangeRenderMode(engine::Material& standardShaderMaterial, BlendMode blendMode,
        networkLayer::templateCtrl* ctrl = nullptr, MeshRendererQEV* meshRendererScript = nullptr);
    // The mode of a record's meshMaterial number (0 opaque, 1 fade, 2 transparent; others opaque).
    static BlendMode modeOfMeshMaterial(int meshMaterial);
};
