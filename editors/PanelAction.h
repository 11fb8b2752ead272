// One action of a node in the macro editor: its type, output mode and the fields they use,
// with the pickers that set them and the pick mode that chooses target controls.
#pragma once

#include "actions/model/action.h"
#include "documents/base/DocumentEnums.h"
#include "editors/ListSelectorScript.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "shell/SelectorScript.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace editors {

class macroEditor;

// Made from PrefabManager::PanelAction by a node row and bound once with loadControl; it
// edits the action in place. resetControl shows only the data panel of the action's type
// and, in it, the parts the control type and mode use; an action without a mode asks for
// one at every redraw. A value outside the name tables ends the redraw with
// NotSupportedError, what was drawn stays and the action keeps its values; `loading` is
// cleared on every way out. Picker answers and picked controls re-find the row and its
// action and do nothing once either is gone. Main thread only.
class PanelAction : public engine::Component {
public:
    using ActionCallback = std::function<void(networkLayer::action*)>;

    networkLayer::action* AC { nullptr };
    networkLayer::ctrlType CT { networkLayer::ctrlType::NULL_ };
    ActionCallback addCallback, removeCallback, moveUpCallback, moveDownCallback;
    engine::Handle<macroEditor> parentME;
    engine::Handle<ListSelectorScript> LSS;
    ListSelectorScript::EndAdd EndAddTarget;
    bool loading { false };
    // Makes a data panel under "PanelActionEdit" the first time the row shows it, so a row
    // carries only the panel its action uses; none: the template holds every panel.
    std::function<engine::SceneObject*(engine::SceneObject& edit, const std::string& panel)> panelBuilder;
    // Makes a part of the shown data panel the first time the row shows it; none: the
    // panels hold every part.
    std::function<engine::SceneObject*(engine::SceneObject& panel, const std::string& part)> partBuilder;

    void loadControl(networkLayer::action* ACArg, networkLayer::ctrlType CTArg, ActionCallback addCallbackArg,
        ActionCallback removeCallbackArg, macroEditor* parentMEArg, ActionCallback moveUpCallbackArg,
        ActionCallback moveDownCallbackArg);
    void resetControl();

    void ButtonMoveUp();
    void ButtonMoveDown();
    void ButtonAddActionClick();
    void ButtonRemoveActionClick();

    void ButtonActionTypeClick();
    void buttonSelectMode();
    // Index 0 to 2 stand for the parts numbered 1 to 3.
    void buttonSelectJoy(int i);
    void buttonSelectJButton();
    void buttonSelectPovid();
    void buttonSelectAxis(int i);
    void buttonSelectEMTag(int i);
    void buttonSelectKey();
    void buttonSelectModifierKey();
    void buttonSelectInputText(const std::string& text);
    void buttonSelectInputTextEOL(bool on);
    void inputFieldLiteral(int i, const std::string& text);
    void inputFieldText(const std::string& text);

    void pickDestination();
    void beginAddTarget(ListSelectorScript& list);
    void pickedDestinationControlCallback(std::int32_t ID);
    void setTargetList(const std::vector<std::string>& entries);
    void pickOrigin();
    void pickedOriginControlCallback(std::int32_t ID);

    // The part of that name, found once at loadControl; null when the row has none.
    engine::SceneObject* part(std::string_view name) const;
    // Whether the row is drawn and its action is still part of the edited block.
    bool live() const;

private:
    void findParts();
    // The part, made in the shown panel when the row has a part builder.
    engine::SceneObject* ensure(const char* name);
    void bindParts();
    void draw();
    void arrange();
    void drawSendValue(engine::SceneObject* panel);
    engine::SceneObject* showPanel(const char* name);
    void showButton(const char* name, const std::string& label);
    void showModeButton(const char* name, networkLayer::joyCtrlMode mode);
    void showPart(const char* name);
    // A picker from SelectorShadingPanel whose answer reaches this row while it is live.
    shell::SelectorScript* openSelector(const std::string& title, const std::vector<std::string>& names,
        const std::vector<std::string>& selected,
        std::function<void(PanelAction&, const std::vector<std::string>&)> answer,
        shell::SelectorScript::selectionMode mode);
    void setMode(networkLayer::joyCtrlMode mode);

    std::map<std::string, engine::Handle<engine::SceneObject>, std::less<>> parts_;
    std::set<std::string, std::less<>> bound_;
    engine::Handle<engine::SceneObject> shownPanel_;
};

} // namespace editors
