// The save button's click: build the project record and upload it.
#include "project/saveTemplateButtonScript.h"

#include "connection/networkLayer.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "project/templateGlobalManager.h"
#include "shell/MessageBoxScript.h"

void saveTemplateButtonScript::awake()
{
    if (auto* o = networkLayerGO.get())
        NL = o->getComponent<networkLayer::Component>();
    if (auto* o = globalTemplateGO.get())
        TGM = o->getComponent<templateGlobalManager>();
}

void saveTemplateButtonScript::saveClick()
{
    auto* button = object()->getComponent<engine::ui::Button>();
    if (button)
        button->setInteractable(false);
    auto* manager = TGM.get();
    if (!manager) {
        engine::logError("The save button has no project manager");
        if (button)
            button->setInteractable(true);
        return;
    }
    auto T = manager->getCurrentTemplate();
    auto say = [&](const char* message) {
        if (button)
            button->setInteractable(true);
        shell::MessageBoxScript::open(
            scene(), nullptr, message, shell::MessageBoxScript::MessageBoxButtons::OK);
    };
    if (T->readOnly) {
        say("This project is read-only and was not saved.");
        return;
    }
    auto* nl = NL.get();
    if (!nl || !nl->sendSaveProject(*T))
        say("Not connected: the project was not saved.");
}
