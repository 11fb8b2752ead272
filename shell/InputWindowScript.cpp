// Input window loading, parsing and answering.
#include "shell/InputWindowScript.h"

#include "engine/Canvas.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "shell/MessageBoxScript.h"

namespace shell {

// The content type decides which alternative the variant holds: "12" gives an int32_t for
// IntegerNumber and a float for DecimalNumber. Types that reach the default keep the text as it
// is, even when empty, so they never give none.
std::optional<InputWindowScript::Value> parseForContentType(
    engine::ui::ContentType type, const std::string& text)
{
    using engine::ui::ContentType;
    switch (type) {
    case ContentType::IntegerNumber:
    case ContentType::Pin:
        if (auto v = parseInt32(text))
            return InputWindowScript::Value(*v);
        return std::nullopt;
    case ContentType::DecimalNumber:
        if (auto v = parseFloat(text))
            return InputWindowScript::Value(*v);
        return std::nullopt;
    case ContentType::EmailAddress:
        if (auto v = parseMailAddress(text))
            return InputWindowScript::Value(*v);
        return std::nullopt;
    default:
        return InputWindowScript::Value(text);
    }
}

// Parts the window lacks are skipped. returnObj is not filled here, so OK pressed before a first
// edit has ended opens the invalid-input box, even for free text.
void InputWindowScript::LoadWindow(
    std::string title, std::string message, Callback callbackArg, engine::ui::ContentType CTArg)
{
    CT = CTArg;
    callback = std::move(callbackArg);
    engine::SceneObject& root = *object();
    engine::Handle<InputWindowScript> self(this);
    if (auto* o = root.findPart("InputField"))
        if (auto* field = o->getComponent<engine::ui::InputField>()) {
            field_ = engine::Handle<engine::ui::InputField>(field);
            field->setContentType(CT);
            // Captures the handle instead of this, so an edit that ends after the script is gone
            // does nothing.
            field->onEndEdit.addListener([self](const std::string& txt) {
                if (auto* w = self.get())
                    w->endEdit(txt);
            });
        }
    if (auto* o = root.findPart("WindowTitle"))
        if (auto* t = o->getComponent<engine::ui::Text>())
            t->setText(std::move(title));
    if (auto* o = root.findPart("messageText"))
        if (auto* t = o->getComponent<engine::ui::Text>())
            t->setText(std::move(message));
    bindButton(root.findPart("OKButton"), self, &InputWindowScript::OKClick);
    bindButton(root.findPart("CancelButton"), self, &InputWindowScript::CancelClick);
    raiseWindow(root);
}

// Overwrites the stored value on failure too: after "12" and then "12x" there is none, so OK
// cannot hand on the older 12.
void InputWindowScript::endEdit(const std::string& txt)
{
    returnObj = parseForContentType(CT, txt);
}

void InputWindowScript::OKClick()
{
    if (closed_)
        return;
    if (!returnObj) {
        MessageBoxScript::open(scene(), nullptr, "Invalid input!", MessageBoxScript::MessageBoxButtons::OK);
        return;
    }
    // The callback gets a copy, so changing returnObj from inside it does not alter the value it
    // is reading. closed_ is set before the call, so a click handled during the callback is
    // ignored.
    const Value value = *returnObj;
    closed_ = true;
    disableButtons();
    if (callback)
        callback(value);
    object()->destroy();
}

// Does nothing once OK or an earlier Cancel has closed the window.
void InputWindowScript::CancelClick()
{
    if (!closed_)
        close();
}

void InputWindowScript::disableButtons()
{
    // The window takes no further clicks, even later in this frame.
    for (auto* b : object()->getComponentsInChildren<engine::ui::Button>(true))
        b->setInteractable(false);
}

void InputWindowScript::close()
{
    closed_ = true;
    disableButtons();
    object()->destroy();
}

// Acts on a canvas on the window's own object; without one nothing changes.
void InputWindowScript::start()
{
    if (auto* c = getComponent<engine::Canvas>())
        c->setOverrideSorting(true);
}

} // namespace shell
