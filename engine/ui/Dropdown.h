// A drop-down: a list of option texts and the index of the chosen one, shown in a caption.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/UiEvent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::ui {

class Text;

// The value is an index into the options, clamped to them (0 with no options). setValue
// notifies onValueChanged only when the value changes; setValueWithoutNotify never does.
// The caption text, when set, shows the chosen option. The list itself (a pop-up to pick
// from) is not part of this widget yet: values are set by code and by the caller's UI.
class Dropdown : public engine::Component {
public:
    UiEvent<int32_t> onValueChanged;

    const std::vector<std::string>& options() const { return options_; }
    void setOptions(std::vector<std::string> options);
    int32_t value() const { return value_; }
    void setValue(int32_t value) { set(value, true); }
    void setValueWithoutNotify(int32_t value) { set(value, false); }
    Text* captionText() const { return caption_.get(); }
    void setCaptionText(Text* text);

private:
    void set(int32_t value, bool notify);
    void refreshCaption();

    std::vector<std::string> options_;
    int32_t value_ { 0 };
    engine::Handle<Text> caption_;
};

} // namespace engine::ui
