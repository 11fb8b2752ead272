// A 3D model widget on a headless scene with one registered model, its block and the work queues.
#pragma once

#include "actions/actionServices.h"
#include "actions/model/action.h"
#include "actions/model/actionNode.h"
#include "controls/Edit.h"
#include "controls/MeshHolderScript.h"
#include "controls/MeshRendererQEV.h"
#include "controls/ModelTemplates.h"
#include "engine/Scene.h"
#include "link/multiThreadManager.h"
#include "tests/support/ControlDoubles.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

namespace controltest {

// A box from (x0, y0, z0) to (x1, y1, z1) in mesh space.
inline std::shared_ptr<engine::Mesh> box(glm::vec3 lo, glm::vec3 hi)
{
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<glm::vec3> p;
    for (int i = 0; i < 8; ++i)
        p.push_back({ i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z });
    mesh->setPositions(p);
    mesh->setTriangles({ 0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0,
        6, 4, 1, 5, 7, 1, 7, 3 });
    mesh->recalculateNormals();
    mesh->recalculateBounds();
    return mesh;
}

// A button block: joystick 1 button `button` down on PRESSED, up on RELEASED.
inline std::shared_ptr<networkLayer::actionBlock> buttonBlock(std::int32_t ID, std::int32_t button)
{
    using namespace networkLayer;
    auto block = std::make_shared<actionBlock>();
    block->ID = ID;
    for (auto [trigger, type] : { std::pair { actionTrigger::PRESSED, actionType::SEND_PRESSED },
             std::pair { actionTrigger::RELEASED, actionType::SEND_RELEASED } }) {
        auto root = std::make_unique<actionNode>();
        root->trigger = trigger;
        auto a = std::make_unique<action>();
        a->type = type;
        a->jctrlMode = joyCtrlMode::VJOY;
        a->joyid1 = 1;
        a->jbutton = button;
        root->actions.push_back(std::move(a));
        block->children.push_back(std::move(root));
    }
    return block;
}

class ModelScene : public uitest::UiScene {
public:
    ModelScene()
    {
        Edit::editMode = false;
        networkLayer::actionServices::setCommandSink(sink);
        scene().build([&] {
            queues = scene().createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
        });
    }
    ~ModelScene() override
    {
        // Runs still queued on the sequential thread read the sink: stop them first.
        queues->stopThreads();
        Edit::editMode = false;
        networkLayer::actionServices::setCommandSink(nullptr);
    }

    // A widget of that size centred at `centre`; its models come separately.
    MeshRendererQEV* addWidget(glm::vec2 centre = { 640, 400 }, glm::vec2 size = { 400, 300 })
    {
        engine::SceneObject* root = controls::meshRendererTemplate().instantiate(scene());
        root->setParent(&canvas(), false);
        auto* rt = root->rectTransform();
        rt->setAnchors({ 0, 0 }, { 0, 0 });
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(centre);
        return root->getComponent<MeshRendererQEV>();
    }

    // A registered model with its own button block, at `position` in the list, scaled (-s, s, s).
    engine::SceneObject* addModel(MeshRendererQEV& widget, std::int32_t ID,
        std::shared_ptr<engine::Mesh> mesh, glm::vec3 position = glm::vec3(0), float scale = 100)
    {
        engine::SceneObject* model = controls::meshHolderTemplate().instantiate(scene());
        model->setName("Model" + std::to_string(ID));
        model->setParent(widget.meshHolderListRT->object(), false);
        model->transform().setLocalPosition(position);
        model->transform().setLocalScale({ -scale, scale, scale });
        model->getComponent<engine::MeshFilter>()->mesh = mesh;
        project.registerControl(*model, ID, networkLayer::ctrlType::MESH_HOLDER, ID * 10);
        project.blocks[ID * 10] = buttonBlock(ID * 10, ID);
        return model;
    }

    // Button states the blocks sent, in order, waiting (bounded) for `count` of them.
    std::vector<std::pair<int, bool>> buttons(std::size_t count)
    {
        EXPECT_TRUE(sink->waitFor(count));
        std::vector<std::pair<int, bool>> out;
        for (const auto& c : sink->snapshot())
            out.push_back({ c.jbutton, c.status });
        return out;
    }

    multiThreadManager* queues { nullptr };
    FakeControlProject project;
    std::shared_ptr<RecordingCommandSink> sink = std::make_shared<RecordingCommandSink>();
};

} // namespace controltest
