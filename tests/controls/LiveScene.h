// Test fixture: the shell scene with the real screens and top bar, the project manager, the
// work queues, the command queue, and a link that records every block it is offered.
#pragma once

#include "actions/controlManager.h"
#include "actions/model/actionBlock.h"
#include "connection/commandDataBlock.h"
#include "connection/networkLayer.h"
#include "connection/sendCommands.h"
#include "controls/Edit.h"
#include "controls/LiveEditFlags.h"
#include "controls/MainView.h"
#include "controls/ScreenManager.h"
#include "controls/screenManagerWindow.h"
#include "link/multiThreadManager.h"
#include "project/ScreenManagerSeam.h"
#include "project/controlTemplates.h"
#include "project/templateGlobalManager.h"
#include "tests/support/ActionBlockBuilders.h"
#include "tests/support/ShellScene.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace livetest {

using testsupport::axisBlock;
using testsupport::buttonBlock;

// One entry per input command of every block offered, in the order offered.
struct sentCommand {
    std::int32_t block;
    std::int32_t sendingCtrlID;
    networkLayer::commandData command;
};

class RecordingLink : public networkLayer::ICommandLink {
public:
    size_t offerToServers(const std::function<networkLayer::SendQueueItems()>& itemsFor) override
    {
        std::lock_guard lock(mutex);
        for (const auto& item : itemsFor()) {
            ++blocks;
            if (auto* b = dynamic_cast<networkLayer::commandDataBlock*>(item.get()))
                for (const auto& c : b->CDList)
                    sent.push_back({ blocks, b->sendingCtrlID, c });
        }
        changed.notify_all();
        return 1;
    }
    size_t sendBytesToServers(const std::vector<uint8_t>&) override { return 1; }

    // Waits (bounded) until `count` commands have arrived.
    bool waitFor(std::size_t count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return sent.size() >= count; });
    }
    std::vector<sentCommand> snapshot()
    {
        std::lock_guard lock(mutex);
        return sent;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<sentCommand> sent;
    std::int32_t blocks { 0 };
};

class LiveScene : public uitest::ShellScene {
public:
    LiveScene()
    {
        // As the app installs them: block runs wait while Edit::editMode is on.
        shell::IEditFlags::instance.install(std::make_shared<LiveEditFlags>());
        networkLayer::setCommandLink(link);
        project::installControlTemplates(prefabs());
        prefabs().ScreenManagerShadingPanel = screenManagerWindowTemplate();
        scene().build([&] {
            scene().createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
            scene().createObject("netWorkLayerGO")->addComponent<networkLayer::Component>();
            scene().createObject("controlManagerGO")->addComponent<controlManager>();
            manager_ = scene().createObject("templateGlobalManagerGO")->addComponent<templateGlobalManager>();
            screens_ = controls::buildMainView(scene());
            manager_->SM = screens_->object()->addComponent<project::ScreenManagerSeam>();
            return 0;
        });
        step();
    }
    ~LiveScene() override
    {
        Edit::editMode = false;
        engine().shutdown();
        networkLayer::setCommandLink(networkLayer::defaultCommandLink());
        shell::IEditFlags::instance.install(nullptr);
    }

    templateGlobalManager& manager() { return *manager_; }
    ScreenManager& screens() { return *screens_; }
    // The command queue hands each block run's commands over as they come, unmerged, so
    // that a test can count runs at the link.
    void handOverEachRun()
    {
        if (engine::SceneObject* o = scene().find("controlManagerGO")) {
            auto* queue = o->getComponent<controlManager>();
            queue->enableCommandCaching = false;
            // Offered as blocks (the link records them one by one) rather than sent as bytes.
            queue->enableCommandFusing = true;
        }
    }

    // Loads with forceLoad on and runs the frames of the activation step.
    void load(std::shared_ptr<networkLayer::template_> project)
    {
        manager_->loadSpecifiedTemplate(std::move(project), true);
        step(4);
    }
    engine::SceneObject* control(std::int32_t ID)
    {
        engine::SceneObject* GO = nullptr;
        std::shared_ptr<networkLayer::templateCtrl> ctrl;
        manager_->getControlData(ID, GO, ctrl);
        return GO;
    }

    std::shared_ptr<RecordingLink> link { std::make_shared<RecordingLink>() };

private:
    templateGlobalManager* manager_ { nullptr };
    ScreenManager* screens_ { nullptr };
};

inline std::shared_ptr<networkLayer::templateCtrl> control(
    std::int32_t ID, networkLayer::ctrlType type, std::int32_t blockID, std::int32_t screen = 1)
{
    auto c = std::make_shared<networkLayer::templateCtrl>();
    c->ID = ID;
    c->type = type;
    c->screen = screen;
    c->actionBlockID = blockID;
    c->anchMin = { 0.1f, 0.1f };
    c->anchMax = { 0.3f, 0.3f };
    return c;
}

inline std::shared_ptr<networkLayer::template_> projectOf(
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls,
    std::vector<std::shared_ptr<networkLayer::actionBlock>> blocks, const char* name = "P")
{
    auto p = std::make_shared<networkLayer::template_>();
    p->ID = 1;
    p->name = name;
    p->gameName = "G";
    p->controlList = std::move(controls);
    p->actionBlockList = std::move(blocks);
    return p;
}

} // namespace livetest
