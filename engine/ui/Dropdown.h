// A drop-down: a list of option texts and the index of the chosen one, shown in a caption.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"
#include "engine/ui/UiEvent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace engine::ui {

class Text;

// The value is an index into the options, clamped to them (0 with no options), or -1 after
// clearValue: no option chosen, an empty caption. setValue notifies onValueChanged only when
// the value changes; setValueWithoutNotify never does. The caption text, when set, shows the
// chosen option.
//
// A click on the drop-down's object opens its list: the child "DropdownList", one entry per
// option stacked below the drop-down, each its own height; choosing an entry sets the value
// (notifying) and closes the list, and a second click on the drop-down closes it unchanged.
// The list is made again when the options change. Main thread.
class Dropdown : public engine::Component, public engine::PointerClickHandler {
public:
    UiEvent<int32_t> onValueChanged;

    const std::vector<std::string>& options() const { return options_; }
    void setOptions(std::vector<std::string> options);
    int32_t value() const { return value_; }
    void setValue(int32_t value) { set(value, true); }
    void setValueWithoutNotify(int32_t value) { set(value, false); }
    void clearValue();
    Text* captionText() const { return caption_.get(); }
    void setCaptionText(Text* text);

    void showList();
    void hideList();
    bool listShown() const;
    // The list's object while it exists (hidden or shown).
    engine::SceneObject* list() const { return list_.get(); }

    void onPointerClick(engine::PointerEvent& eventData) override;
    void onDisable() override { hideList(); }

private:
    void set(int32_t value, bool notify);
    void refreshCaption();
    void buildList();
    void dropList();

    std::vector<std::string> options_;
    int32_t value_ { 0 };
    engine::Handle<Text> caption_;
    engine::Handle<engine::SceneObject> list_;
};

} // namespace engine::ui
