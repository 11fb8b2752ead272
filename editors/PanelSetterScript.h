// One row of the setter editor: the type, the fields of one setter, its switch and removal.
#pragma once

#include "actions/model/setter.h"
#include "documents/base/DocumentEnums.h"
#include "editors/SetterFields.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace editors {

// Made from PrefabManager::PanelSetter by the setter editor, one per setter of the block.
// The row does not hold its setter: the block's list may move or free its elements on
// every add and removal while the old rows live to the frame's end. It asks `curSetter`
// instead, which yields null once the editor has rebuilt its rows, so a picker answer or
// an end of editing that arrives late writes nothing.
//
// After each picker choice or text edit the row shows its setter again: the field parts
// of the pair (setter type, control type) by the fields table (a pair that the table does
// not list keeps the parts' visibility), and the label of every visible part from the
// setter. Answers that do not parse store 0. The enable and use-original toggles write
// back only outside a refresh. Main thread only.
class PanelSetterScript : public engine::Component {
public:
    using SetterLookup = std::function<networkLayer::setter*()>;
    using RemoveCallback = std::function<void(const networkLayer::setter&)>;

    SetterLookup curSetter;
    RemoveCallback removeSetterCallback;
    networkLayer::ctrlType CT { networkLayer::ctrlType::NULL_ };
    bool loading { false };

    engine::Handle<engine::SceneObject> ButtonSetterType;
    engine::Handle<engine::SceneObject> ButtonRemove;
    engine::Handle<engine::SceneObject> ToggleSetterEnabled;
    // The field parts, in SetterPart order.
    std::array<engine::Handle<engine::SceneObject>, setterPartCount> fieldParts;

    void loadPanelSetter(
        SetterLookup curSetterArg, RemoveCallback removeSetterCallbackArg, networkLayer::ctrlType CTArg);
    void resetControl();

    void ButtonSetterTypeClick();
    void buttonSelectEMTag(int number);
    void buttonSelectJoy(int number);
    void buttonSelectJButton();
    void buttonSelectKey();
    void buttonSelectModifierKey();
    void InputFieldInputTextKey(const std::string& text);
    void buttonSelectAxis(int number);
    void buttonSelectPovid();
    void useOriginalValueChange(int number, bool value);
    // The handlers of the numbered parts, as the parts are bound.
    void buttonSelectEMTag1() { buttonSelectEMTag(1); }
    void buttonSelectEMTag2() { buttonSelectEMTag(2); }
    void buttonSelectEMTag3() { buttonSelectEMTag(3); }
    void buttonSelectJoy1() { buttonSelectJoy(1); }
    void buttonSelectJoy2() { buttonSelectJoy(2); }
    void buttonSelectJoy3() { buttonSelectJoy(3); }
    void buttonSelectAxis1() { buttonSelectAxis(1); }
    void buttonSelectAxis2() { buttonSelectAxis(2); }
    void buttonSelectAxis3() { buttonSelectAxis(3); }
    void useOriginalValueChange1(bool value) { useOriginalValueChange(1, value); }
    void useOriginalValueChange2(bool value) { useOriginalValueChange(2, value); }
    void useOriginalValueChange3(bool value) { useOriginalValueChange(3, value); }
    void removeSetterClick();
    void setterEnableChanged(bool value);

    engine::SceneObject* fieldPart(SetterPart part) const;
    // The text a button shows (its first child's text), empty when it has none.
    static std::string buttonLabel(const engine::SceneObject* button);

    // The editor's names of the types 0 to 9; others raise NotSupportedError.
    static std::string getSetterTypeString(networkLayer::setterType ST);
    // The type of a name; NEVER for a text that names none.
    static networkLayer::setterType getSetterTypeFromString(std::string_view str);
    // The ten names in the picker's order.
    static std::vector<std::string> getAllSetterTypeString();
    // "Axis: X" and so on for the values 0 to 8; others raise NotSupportedError.
    static std::string convertAxisToString(networkLayer::axis jaxis);
    // What the row shows for any value: the inventory type by its member name, an unknown
    // type or axis by its number.
    static std::string setterTypeLabel(networkLayer::setterType ST);
    static std::string axisLabel(networkLayer::axis jaxis);
    // The modifier-key label: "No Modifiers" when modifier1 is none.
    static std::string modifiersLabel(const networkLayer::setter& s);

    // Edits the row's setter when it is still there, then shows it again.
    void editSetter(const std::function<void(networkLayer::setter&)>& change);

private:
    networkLayer::setter* current() const;
    // Hands a picker the row opened to its setter editor, which closes it when it closes.
    void own(engine::Component* window);
    void writeLabel(SetterPart part, const networkLayer::setter& s);
};

} // namespace editors
