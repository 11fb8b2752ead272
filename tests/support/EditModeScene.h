// Test fixture: the live scene with the app's edit menu and palette, a small project on
// screen 1, and edit mode switched on.
#pragma once

#include "app/EditMenu.h"
#include "controls/Edit.h"
#include "editmode/DragManager.h"
#include "editmode/ResizeHandles.h"
#include "project/templateGlobalManager.h"
#include "shell/HardwareManager.h"
#include "shell/ShellSetup.h"
#include "shell/menuButtonScript.h"
#include "tests/controls/LiveScene.h"

#include <memory>
#include <string>

namespace edittest {

using networkLayer::ctrlType;

class EditModeScene : public livetest::LiveScene {
public:
    // IDs of the project's controls.
    static constexpr std::int32_t buttonID = 1;
    static constexpr std::int32_t panelID = 2;

    EditModeScene()
    {
        // As the app does, before any control is built.
        editmode::installResizeHandles(prefabs());
        shell::HardwareManager::gridOn = true;
        shell::HardwareManager::gridStep = 20;
        // As the app does: queued warnings show in a message box.
        shell::connectWarningBox(scene());
        settings_ = shell::HardwareManager::create(scene());
        app::buildEditMenu(scene());
        DragManager::create(scene());
        step();
        if (engine::SceneObject* area = scene().find("Canvas/EditMenuArea"))
            palette_ = engine::Handle<engine::SceneObject>(area->findChild("templatePanel"));
        for (ctrlType type : { ctrlType::BUTTON, ctrlType::TOGGLE_BUTTON, ctrlType::SLIDER_1D,
                 ctrlType::SLIDER_2D, ctrlType::PANEL, ctrlType::TEXT, ctrlType::GAUGE })
            manager().addCtrlTemplate(paletteRecord(type), nullptr);

        auto button = livetest::control(buttonID, ctrlType::BUTTON, -1);
        auto panel = livetest::control(panelID, ctrlType::PANEL, -1);
        panel->anchMin = { 0.4f, 0.1f };
        panel->anchMax = { 0.7f, 0.6f };
        load(livetest::projectOf({ button, panel }, {}));
        switchEditMode(true);
    }

    // Through the Edit button's own switch, as a user's tap does; runs the frames of the
    // switch and of its event.
    void switchEditMode(bool on)
    {
        if (shell::menuButtonScript* menu = shell::menuButtonScript::menuButtonScriptPointer.get()) {
            if (on)
                menu->forceEditModeOn();
            else
                menu->forceEditModeOff();
        }
        step(3);
    }

    // The palette's window and the entry of `type` in it (null when none).
    engine::SceneObject* palette() { return palette_.get(); }
    engine::SceneObject* paletteEntry(ctrlType type)
    {
        for (const auto& entry : manager().templateControlList)
            if (entry.ctrl && entry.ctrl->type == type)
                return entry.GO.get();
        return nullptr;
    }

    // Shows the palette's category of `type` alone, as its category toggle does.
    void showCategoryOf(ctrlType type)
    {
        engine::Handle<engine::SceneObject>* shown = manager().templatePanelOf(type);
        for (ctrlType other : { ctrlType::BUTTON, ctrlType::SLIDER_1D, ctrlType::PANEL, ctrlType::POV,
                 ctrlType::IMAGE, ctrlType::TEXT, ctrlType::GAUGE, ctrlType::PAD8 })
            if (engine::Handle<engine::SceneObject>* panel = manager().templatePanelOf(other))
                if (engine::SceneObject* o = panel->get())
                    o->setActive(shown && panel->get() == shown->get());
        step(2);
    }

    static std::shared_ptr<networkLayer::templateCtrl> paletteRecord(ctrlType type)
    {
        auto c = livetest::control(-1, type, -1);
        c->name = "entry";
        c->text = "entry";
        return c;
    }

    shell::HardwareManager& settings() { return *settings_; }
    DragManager& drags() { return *DragManager::staticDragManager.get(); }

private:
    shell::HardwareManager* settings_ { nullptr };
    // The scene's finds skip inactive objects, and the window is hidden in play mode.
    engine::Handle<engine::SceneObject> palette_;
};

} // namespace edittest
