// The repeat-while-held section.
#include "editmode/RepeatTriggerPressedEditPanelScript.h"

#include "controls/MultiSwitchRenderer.h"
#include "controls/SafetyButton.h"
#include "controls/buttonExtFunctions.h"
#include "controls/toggleButtonExtendedFunctions.h"
#include "editmode/SectionTools.h"
#include "engine/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

#include <cmath>

using networkLayer::ctrlType;

namespace {

template <class C> engine::Handle<C> componentOfSelected()
{
    engine::SceneObject* control = editmode::sections::selectedControl();
    return engine::Handle<C>(control ? control->getComponentInChildren<C>(true) : nullptr);
}

} // namespace

template <class C> void RepeatTriggerPressedEditPanelScript::bind(engine::Handle<C> target)
{
    C* c = target.get();
    if (!c) {
        show(genericEnableRepeat, genericDelay);
        return;
    }
    genericEnableRepeat = c->repeatPressedTrigger;
    genericDelay = c->repeatPressedTriggerDelay;
    show(genericEnableRepeat, genericDelay);
    if (auto* t = enableRepeatToggle.get())
        t->onValueChanged.addListener([target](bool on) {
            if (C* live = target.get())
                live->repeatPressedTrigger = on;
        });
    if (auto* f = repeatDelayIF.get())
        f->onValueChanged.addListener([target](const std::string& text) {
            C* live = target.get();
            auto value = editmode::sections::parseNumber(text);
            if (!live || !value)
                return;
            live->repeatPressedTriggerDelay = std::max(*value, minimumDelay) / 1000.0f;
        });
}

void RepeatTriggerPressedEditPanelScript::show(bool enabled, float delaySeconds)
{
    if (auto* t = enableRepeatToggle.get())
        t->setIsOnWithoutNotify(enabled);
    if (auto* f = repeatDelayIF.get()) {
        const double ms = std::round(static_cast<double>(delaySeconds) * 1000.0);
        // A stored delay that is not finite or out of range shows as the shortest one.
        const bool usable = std::isfinite(ms) && std::abs(ms) < 1e9;
        f->setTextWithoutNotify(std::to_string(usable ? static_cast<long long>(ms) : 40LL));
    }
}

void RepeatTriggerPressedEditPanelScript::Init(networkLayer::ctrlType type)
{
    if (auto* t = enableRepeatToggle.get())
        t->onValueChanged.removeAllListeners();
    if (auto* f = repeatDelayIF.get())
        f->onValueChanged.removeAllListeners();
    switch (type) {
    case ctrlType::BUTTON:
        BEF = componentOfSelected<buttonExtFunctions>();
        bind(BEF);
        break;
    case ctrlType::TOGGLE_BUTTON:
        TBEF = componentOfSelected<toggleButtonExtendedFunctions>();
        bind(TBEF);
        break;
    case ctrlType::SAFETY_BUTTON:
        SB = componentOfSelected<SafetyButton>();
        bind(SB);
        break;
    case ctrlType::MULTI_SWITCH_POSITION:
        MSPS = componentOfSelected<MultiSwitchPsotionScript>();
        bind(MSPS);
        break;
    default:
        show(genericEnableRepeat, genericDelay);
        break;
    }
}

void RepeatTriggerPressedEditPanelScript::RepeatTriggerPressedDelayOnEndEdit()
{
    engine::ui::InputField* f = repeatDelayIF.get();
    if (!f)
        return;
    if (auto value = editmode::sections::parseNumber(f->text()); value && *value < minimumDelay)
        f->setText("40");
}
