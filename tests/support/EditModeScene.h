// Test fixture: the live scene with the app's edit menu and palette, a small project on
// screen 1, and edit mode switched on.
#pragma once

#include "app/EditMenu.h"
#include "controls/Edit.h"
#include "editmode/DragManager.h"
#include "editmode/ResizeHandles.h"
#include "engine/ui/ScrollRect.h"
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
        for (std::int32_t t = 1; t <= 19; ++t)
            if (engine::Handle<engine::SceneObject>* panel
                = manager().templatePanelOf(static_cast<ctrlType>(t)))
                if (engine::SceneObject* o = panel->get())
                    o->setActive(shown && panel->get() == shown->get());
        step(2);
    }

    // Shows the category of `type` and scrolls the palette until its entry's centre is in
    // view, where a finger can reach it; the entry (null when none).
    engine::SceneObject* showEntry(ctrlType type)
    {
        showCategoryOf(type);
        engine::SceneObject* entry = paletteEntry(type);
        engine::ui::ScrollRect* scroll
            = palette_ ? palette_->getComponentInChildren<engine::ui::ScrollRect>() : nullptr;
        if (!entry || !scroll || !scroll->content())
            return entry;
        const auto view = scroll->viewport()->worldCorners();
        const auto own = entry->rectTransform()->worldCorners();
        engine::RectTransform* viewport = scroll->viewport();
        std::optional<glm::vec2> want = viewport->screenPointToLocalPoint({ 0, (view[0].y + view[2].y) / 2 });
        std::optional<glm::vec2> now = viewport->screenPointToLocalPoint({ 0, (own[0].y + own[2].y) / 2 });
        if (want && now)
            scroll->setContentAnchoredPosition(
                scroll->content()->anchoredPosition() + glm::vec2(0, want->y - now->y));
        step(2);
        return entry;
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
