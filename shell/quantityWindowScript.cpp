// Quantity window loading and answering.
#include "shell/quantityWindowScript.h"

#include "engine/Canvas.h"
#include "engine/Rounding.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "shell/InputParsing.h"
#include "shell/MessageBoxScript.h"

namespace shell {

// Lets the user choose a number by typing or sliding and hands it to a callback. `LoadWindow`
// finds the window's parts by name and connects them: typed text goes to `endEdit`, slider moves
// go to `onSliderChanged`, and both leave the result in `returnVal`, which `OKClick` passes on.
// The first OK or Cancel sets `closed_`, and later clicks do nothing. `LoadWindow` does not set
// `cancelCallback`; a caller that needs it assigns it separately.
void quantityWindowScript::LoadWindow(std::string title, Callback callbackArg, int32_t maxQuantityArg)
{
    callback = std::move(callbackArg);
    engine::SceneObject& root = *object();
    // The listeners hold a handle and look the window up at each event, so an event after its end
    // does nothing.
    engine::Handle<quantityWindowScript> self(this);
    if (auto* o = root.findPart("InputField"))
        if (auto* field = o->getComponent<engine::ui::InputField>()) {
            IF = engine::Handle<engine::ui::InputField>(field);
            field->setText("1");
            field->onEndEdit.addListener([self](const std::string& txt) {
                if (auto* w = self.get())
                    w->endEdit(txt);
            });
        }
    returnVal = 1;
    if (auto* o = root.findPart("WindowTitle"))
        if (auto* t = o->getComponent<engine::ui::Text>())
            t->setText(std::move(title));
    engine::ui::Slider* slider = nullptr;
    if (auto* o = root.findPart("SliderQuantity"))
        slider = o->getComponent<engine::ui::Slider>();
    if (slider) {
        // The starting value is set before the listener is added, so this call does not run the
        // listener added below.
        slider->setValue(1);
        slider->onValueChanged.addListener([self](float v) {
            if (auto* w = self.get())
                w->onSliderChanged(v);
        });
    }
    maxQuantity = maxQuantityArg;
    if (slider)
        slider->setMaxValue(static_cast<float>(maxQuantity));
    bindButton(root.findPart("OKButton"), self, &quantityWindowScript::OKClick);
    bindButton(root.findPart("CancelButton"), self, &quantityWindowScript::CancelClick);
    raiseWindow(root);
}

void quantityWindowScript::onSliderChanged(float value)
{
    // Ties go to the even number: 2.5 gives 2 and 3.5 gives 4.
    returnVal = engine::roundHalfEvenToInt(value);
    if (auto* f = IF.get())
        f->setText(formatD(returnVal));
}

void quantityWindowScript::endEdit(const std::string& txt)
{
    // With a maximum of 20, "35" becomes 20, "-3" stays -3 and "abc" becomes 0. The field is
    // rewritten only when the number differs from what was typed or nothing could be read.
    if (auto parsed = parseInt32(txt)) {
        returnVal = *parsed;
        if (returnVal > maxQuantity) {
            returnVal = maxQuantity;
            if (auto* f = IF.get())
                f->setText(formatD(returnVal));
        }
        return;
    }
    returnVal = 0;
    if (auto* f = IF.get())
        f->setText("0");
}

void quantityWindowScript::disableButtons()
{
    for (auto* b : object()->getComponentsInChildren<engine::ui::Button>(true))
        b->setInteractable(false);
}

void quantityWindowScript::OKClick()
{
    if (closed_)
        return;
    // Set before the callback runs, so a click that the callback causes finds the window closed
    // already. The object is destroyed last, so it still exists during the callback.
    closed_ = true;
    disableButtons();
    if (callback)
        callback(returnVal);
    object()->destroy();
}

void quantityWindowScript::CancelClick()
{
    if (closed_)
        return;
    closed_ = true;
    disableButtons();
    // Cancel reports no quantity; `returnVal` is simply left behind.
    if (cancelCallback)
        cancelCallback();
    object()->destroy();
}

void quantityWindowScript::start()
{
    if (auto* c = getComponent<engine::Canvas>())
        c->setOverrideSorting(true);
}

} // namespace shell
