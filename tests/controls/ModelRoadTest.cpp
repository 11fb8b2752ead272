// A 3D model built by the project manager from its records and the game's received mesh and texture.
#include "controls/MeshHolderScript.h"
#include "controls/MeshRendererQEV.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/Texture2D.h"
#include "tests/controls/LiveScene.h"
#include "tests/resources/Fixtures.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace livetest;
using networkLayer::ctrlType;
using networkLayer::resourceType;

namespace {

// A mesh and a texture go in as received bytes, become engine resources over a few frames, and end
// up on a model built from project records; a tap on that model must then send its block's button
// to the link. Resources have to be loaded before the project, since the model's record refers to
// them by name. The hit test then supplies the screen point to tap, so the test does not depend on
// the exact projection.
std::shared_ptr<networkLayer::resource> received(const char* name, resourceType type, fixtures::Bytes bytes)
{
    auto r = std::make_shared<networkLayer::resource>();
    r->name = name;
    r->type = type;
    r->data = std::move(bytes);
    return r;
}

TEST(ModelRoad, AReceivedMeshAndTextureReachTheModelAndATapOnItPressesItsBlock)
{
    LiveScene s;
    s.handOverEachRun();
    s.manager().clearAndAppendResources({ received("hull", resourceType::MESH_CTM, fixtures::ctm(2, {})),
        received("paint", resourceType::MESH_TEXTURE, fixtures::png(4, 4)) });
    for (int i = 0; i < 50 && s.manager().isReloadingResources(); ++i)
        s.step();
    ASSERT_FALSE(s.manager().isReloadingResources());
    auto hull = s.manager().getSelectedResource("hull");
    auto paint = s.manager().getSelectedResource("paint");
    // Both objects must exist here: two null pointers would make the comparisons below pass with
    // nothing loaded.
    ASSERT_TRUE(hull && hull->holderMesh && paint && paint->texture);

    auto widget = control(1, ctrlType::MESH_RENDERER, -1);
    auto part = control(2, ctrlType::MESH_HOLDER, 10);
    // Ties the part to the widget with ID 1. Its own block is 10, which sends button 3, the number
    // expected at the link.
    part->onMeshRenderer3DID = 1;
    part->childPos = 0;
    part->meshHolder = "hull";
    part->meshTexture = "paint";
    part->meshScale = 20;
    s.load(projectOf({ widget, part }, { buttonBlock(10, 3) }));
    s.step(2);
    auto* holder = s.control(2)->getComponent<MeshHolderScript>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->meshHolderFilter->mesh, hull->holderMesh);
    EXPECT_EQ(holder->meshHolderCollider->sharedMesh(), hull->holderMesh)
        << "the collider is rebuilt on its first frame";
    EXPECT_EQ(holder->meshHolderRenderer->material->mainTexture, paint->texture);

    // The grid spans 2 x 2 units at the model's origin, mirrored in x: a point inside it,
    // found by the widget's own hit test, then tapped.
    auto* model = s.control(1)->getComponent<MeshRendererQEV>();
    const glm::vec2 centre = uitest::UiScene::centreOf(*model->RenderTextureRectrans->object());
    glm::vec2 inside(-1);
    // Tries up to 16 points, four diagonals at four distances, and keeps the first that hits the
    // part. The negative start value of inside marks that none has been found yet.
    for (glm::vec2 step : { glm::vec2(-1, 1), glm::vec2(-1, -1), glm::vec2(1, 1), glm::vec2(1, -1) })
        for (float d : { 2.0f, 5.0f, 10.0f, 15.0f })
            if (inside.x < 0 && model->GameObjectHit(centre + d * step) == s.control(2))
                inside = centre + d * step;
    ASSERT_GE(inside.x, 0) << "the model is under none of the probed points";
    s.input().tap(inside);
    // Only the first command is awaited and checked, as the release follows later.
    ASSERT_TRUE(s.link->waitFor(1));
    const auto sent = s.link->snapshot();
    EXPECT_EQ(sent.front().command.jbutton, 3);
    EXPECT_TRUE(sent.front().command.status);
}

} // namespace
