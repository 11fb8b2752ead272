// Message box showing and answering.
#include "shell/MessageBoxScript.h"

#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/PrefabManager.h"

namespace shell {

// Without a canvas the window is left as it was, neither moved nor activated.
bool raiseWindow(engine::SceneObject& window)
{
    engine::SceneObject* canvas = window.scene().find("Canvas");
    if (!canvas) {
        engine::logError("No object named \"Canvas\" to show a window on.");
        return false;
    }
    window.setParent(canvas, false);
    // Made as a root, the window was sized to the screen as it was then; under the canvas
    // it stretches over it instead, so it follows every later change of the canvas's size.
    if (auto* rt = window.rectTransform()) {
        // Anchors at opposite corners with zero offsets make the rect equal to the canvas's own.
        rt->setAnchors(glm::vec2(0), glm::vec2(1));
        rt->setPivot(glm::vec2(0.5f));
        rt->setOffsetMin(glm::vec2(0));
        rt->setOffsetMax(glm::vec2(0));
    }
    window.transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    window.transform().setLocalScale(glm::vec3(1));
    window.setActive(true);
    // Has to follow setParent, because the order among siblings belongs to the new parent.
    window.setAsLastSibling();
    return true;
}

// Fills in the box's parts, then raises it. Parts missing from the template are skipped, and all
// three buttons are bound whichever set is shown; only their active state depends on the choice.
void MessageBoxScript::Show(Callback callbackArg, std::string message, MessageBoxButtons buttons)
{
    callback = std::move(callbackArg);
    engine::SceneObject& root = *object();
    TextMessage = engine::Handle<engine::SceneObject>(root.findPart("TextMessage"));
    if (auto* t = TextMessage ? TextMessage->getComponent<engine::ui::Text>() : nullptr)
        t->setText(std::move(message));
    OKButton = engine::Handle<engine::SceneObject>(root.findPart("OKButton"));
    YesButton = engine::Handle<engine::SceneObject>(root.findPart("YesButton"));
    NoButton = engine::Handle<engine::SceneObject>(root.findPart("NoButton"));
    engine::Handle<MessageBoxScript> self(this);
    bindButton(OKButton.get(), self, &MessageBoxScript::OKClick);
    bindButton(YesButton.get(), self, &MessageBoxScript::YesClick);
    bindButton(NoButton.get(), self, &MessageBoxScript::NoClick);
    // YesNo hides OK and shows the other two; OK does the reverse.
    const bool yesNo = buttons == MessageBoxButtons::YesNo;
    if (OKButton)
        OKButton->setActive(!yesNo);
    if (YesButton)
        YesButton->setActive(yesNo);
    if (NoButton)
        NoButton->setActive(yesNo);
    // Comes last, so the text and the choice of buttons are in place when the box is activated and
    // put on top.
    raiseWindow(root);
}

// The common end of the three click handlers. answered_ is set before anything else happens, so a
// click handled while the callback runs cannot give a second answer.
void MessageBoxScript::answer(MessageBoxResult result)
{
    if (answered_)
        return;
    answered_ = true;
    for (auto* h : { &OKButton, &YesButton, &NoButton })
        if (auto* b = *h ? (*h)->getComponent<engine::ui::Button>() : nullptr)
            b->setInteractable(false);
    object()->destroy();
    // Moved out first: the callback may open another box, and this one is going.
    Callback cb = std::move(callback);
    // A moved-from std::function holds an unspecified value, so it is emptied explicitly. From
    // here on only the local cb and result are used, not the box's members.
    callback = nullptr;
    if (cb)
        cb(result);
}

void MessageBoxScript::OKClick()
{
    answer(MessageBoxResult::OK);
}
void MessageBoxScript::YesClick()
{
    answer(MessageBoxResult::YES);
}
void MessageBoxScript::NoClick()
{
    answer(MessageBoxResult::NO);
}

// Changes the sorting only when the box's own object carries a canvas.
void MessageBoxScript::start()
{
    if (auto* c = getComponent<engine::Canvas>())
        c->setOverrideSorting(true);
}

// Gives null when the registry, the instance or the script on it is missing. The callback is not
// called in that case, so a caller that waits for an answer must check the result, as
// MessageBoxWarningBox does.
MessageBoxScript* MessageBoxScript::open(
    engine::Scene& scene, Callback callbackArg, std::string message, MessageBoxButtons buttons)
{
    PrefabManager* prefabs = PrefabManager::PMStatic.get();
    engine::SceneObject* root = prefabs ? prefabs->MessageBoxShadingPanel.instantiate(scene) : nullptr;
    auto* box = root ? root->getComponent<MessageBoxScript>() : nullptr;
    if (!box) {
        engine::logError("No message box template; the message was: " + message);
        // An instance without the script could not be answered, so it is removed instead of being
        // left in the scene.
        if (root)
            root->destroy();
        return nullptr;
    }
    box->Show(std::move(callbackArg), std::move(message), buttons);
    return box;
}

} // namespace shell
