// The render-mode table on a model's material.
#include "controls/SwapRenderingMode.h"

#include "documents/templateCtrl.h"

#include <gtest/gtest.h>

namespace {

using Mode = SwapRenderingMode::BlendMode;
using Factor = engine::Material::Factor;

// Each row runs on a fresh material and ctrl, so no mode can lean on what an earlier one set.
TEST(SwapRenderingMode, EachModeSetsItsRow)
{
    struct Row {
        Mode mode;
        Factor source, destination;
        bool depthWrite, alphaTest, premultiplied, specular;
        int queue;
        float alpha;
        const char* name;
        int meshMaterial;
    };
    // The material below starts with alpha 0.8, name "Before" and meshMaterial 9, so those values
    // in a row mean that the mode leaves the field alone. Opaque keeps the alpha and Cutout keeps
    // all three, while Fade has to write 0.33 and Transparent 0.
    const Row rows[] = {
        { Mode::Opaque, Factor::One, Factor::Zero, true, false, false, true, 2000, 0.8f, "Opaque", 0 },
        { Mode::Fade, Factor::SrcAlpha, Factor::OneMinusSrcAlpha, false, false, false, false, 3000, 0.33f,
            "Fade", 1 },
        { Mode::Transparent, Factor::One, Factor::OneMinusSrcAlpha, false, false, true, true, 3000, 0.0f,
            "Transparent", 2 },
        { Mode::Cutout, Factor::One, Factor::Zero, true, true, false, false, 2450, 0.8f, "Before", 9 },
    };
    for (const Row& row : rows) {
        // Adds the row's name to a failure, since all rows share the same checks.
        SCOPED_TRACE(row.name);
        engine::Material m;
        m.name = "Before";
        m.color = { 0.2f, 0.4f, 0.6f, 0.8f };
        // Starts off, so the true in the Opaque and Transparent rows has to come from the call.
        m.specularHighlights = false;
        networkLayer::templateCtrl ctrl;
        ctrl.meshMaterial = 9;
        SwapRenderingMode::ChangeRenderMode(m, row.mode, &ctrl);
        EXPECT_EQ(m.sourceBlend, row.source);
        EXPECT_EQ(m.destinationBlend, row.destination);
        EXPECT_EQ(m.depthWrite, row.depthWrite);
        EXPECT_EQ(m.alphaTest, row.alphaTest);
        EXPECT_EQ(m.premultipliedAlpha, row.premultiplied);
        EXPECT_EQ(m.specularHighlights, row.specular);
        EXPECT_EQ(m.renderQueue, row.queue);
        EXPECT_FLOAT_EQ(m.color.a, row.alpha);
        // Only alpha may change; red, green and blue must come through exactly.
        EXPECT_EQ(glm::vec3(m.color), glm::vec3(0.2f, 0.4f, 0.6f));
        EXPECT_EQ(m.name, row.name);
        EXPECT_EQ(ctrl.meshMaterial, row.meshMaterial);
    }
}

} // namespace
