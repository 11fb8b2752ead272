// Value rules of the drop-down and its caption.
#include "engine/ui/Dropdown.h"

#include "engine/ui/Text.h"

#include <algorithm>

namespace engine::ui {

void Dropdown::setOptions(std::vector<std::string> options)
{
    options_ = std::move(options);
    // The value stays within the new list, silently: the caller replaced the options.
    set(value_, false);
    refreshCaption();
}

void Dropdown::setCaptionText(Text* text)
{
    caption_ = engine::Handle<Text>(text);
    refreshCaption();
}

void Dropdown::set(int32_t value, bool notify)
{
    const int32_t last = options_.empty() ? 0 : static_cast<int32_t>(options_.size()) - 1;
    value = std::clamp(value, 0, last);
    if (value == value_)
        return;
    value_ = value;
    refreshCaption();
    if (notify)
        onValueChanged.invoke(value_);
}

void Dropdown::refreshCaption()
{
    if (auto* text = caption_.get())
        text->setText(options_.empty() ? std::string() : options_[static_cast<std::size_t>(value_)]);
}

} // namespace engine::ui
