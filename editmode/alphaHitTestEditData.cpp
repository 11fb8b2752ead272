// The alpha hit test setting.
#include "editmode/alphaHitTestEditData.h"

#include "controls/alphaHitTest.h"
#include "editmode/SectionTools.h"
#include "engine/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

// Copies the selected control's alpha hit test settings into a toggle and a text field, and writes
// user changes back to the component. The static AHT links the two directions, while initialised
// blocks the write-back handlers during filling and after hiding.
void alphaHitTestEditData::onEnable()
{
    engine::SceneObject* control = editmode::sections::selectedControl();
    if (!control)
        return;
    initialised = false;
    alphaHitTest* aht = control->getComponentInChildren<alphaHitTest>(true);
    // Without the component AHT becomes empty and initialised stays false, so both handlers return
    // early.
    AHT = engine::Handle<alphaHitTest>(aht);
    if (!aht)
        return;
    treshold = aht->alphaHitTestThreshold;
    if (auto* f = tresholdIF.get())
        f->setText(editmode::sections::formatNumber(aht->alphaHitTestThreshold));
    if (auto* t = activeAlphaHitTestToggle.get())
        t->setIsOn(aht->AlphaHitTestActivated());
    initialised = true;
}

void alphaHitTestEditData::onDisable()
{
    initialised = false;
}

void alphaHitTestEditData::ActivateAlphaHitTest()
{
    alphaHitTest* aht = AHT.get();
    const engine::ui::Toggle* t = activeAlphaHitTestToggle.get();
    if (initialised && aht && t)
        aht->setAlphaHitTestActivated(t->isOn());
}

void alphaHitTestEditData::SetTresholdAlphaHitTest()
{
    alphaHitTest* aht = AHT.get();
    engine::ui::InputField* f = tresholdIF.get();
    if (!initialised || !aht || !f)
        return;
    if (auto value = editmode::sections::parseNumber(f->text())) {
        // A parsed 1.7 is stored as 1 and -0.2 as 0, while 0.35 stays. The field keeps the typed
        // text.
        treshold = std::clamp(*value, 0.0f, 1.0f);
        aht->alphaHitTestThreshold = treshold;
        aht->init = false;
        return;
    }
    // The live control takes the 0 on its next frame as the record does.
    treshold = 0;
    aht->alphaHitTestThreshold = 0;
    aht->init = false;
    // Setting the text can report a change, which would enter this method again; the closed gate
    // makes such a call return at once.
    initialised = false;
    f->setText("0");
    initialised = true;
}
