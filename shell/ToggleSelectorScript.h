// The row of every list window: a toggle with a label, loaded from a text or a picker entry.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "shell/selectorDataTypes.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine::ui {
class Text;
class Toggle;
class ToggleGroup;
} // namespace engine::ui

namespace shell {

// Loading never changes the toggle, except that an entry marked selected switches it on
// after the callback is bound (so the row reports (true, entry) once). Labels show names
// as they are: the template's label has rich text off.
class ToggleSelectorScript : public engine::Component {
public:
    using TextCallback = std::function<void(bool, const std::string&)>;
    using EntryCallback
        = std::function<void(bool, const std::shared_ptr<selectorDataTypes::selectorDataBlock>&)>;

    engine::Handle<engine::ui::Text> Label;
    engine::Handle<engine::ui::Toggle> toggle;
    TextCallback onValueChangedCallBack;
    EntryCallback onValueChangedCallBack2;
    std::string text;
    std::shared_ptr<selectorDataTypes::selectorDataBlock> data;

    void LoadToggle(std::string textArg, glm::vec4 textColor, TextCallback onValueChangedCallBackArg,
        engine::ui::ToggleGroup* group);
    void LoadToggle(std::shared_ptr<selectorDataTypes::selectorDataBlock> dataArg, glm::vec4 textColor,
        EntryCallback onValueChangedCallBackArg, engine::ui::ToggleGroup* group);
    void onValueChanged(bool value);

    bool isOn() const;
    // Notifies the toggle's listeners as a tap does.
    void setIsOn(bool value);
    engine::ui::ToggleGroup* toggleGroup() const;
    void setToggleGroup(engine::ui::ToggleGroup* group);

private:
    void setLabel(const std::string& value, glm::vec4 color);
    void bindHandler();
    bool bound_ { false };
};

} // namespace shell
