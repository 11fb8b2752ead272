// A one-line text field: typing with per-key checks, masking, placeholder and end of edit.
#pragma once

#include "engine/InputEvents.h"
#include "engine/Signal.h"
#include "engine/ui/ContentType.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine::ui {

// The field takes keys while focused. A press on it focuses it (it becomes the selected
// object); editing ends, with onEndEdit, on Enter (after onSubmit), on Escape (which
// restores the text from before the edit) and when a press elsewhere takes the selection,
// which happens before that press reaches its own target. Setting `text` from code fires
// onValueChanged only, and only on a change; it is not checked against the content type.
class InputField : public Selectable {
public:
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSubmit;

    // No field holds more than this many bytes, whatever the character limit.
    static constexpr std::size_t kMaxBytes = 16 * 1024;

    const std::string& text() const { return text_; }
    void setText(std::string value) { set(std::move(value), true); }
    void setTextWithoutNotify(std::string value) { set(std::move(value), false); }

    ContentType contentType() const { return contentType_; }
    void setContentType(ContentType type);
    // In code points; 0 for none.
    int32_t characterLimit() const { return characterLimit_; }
    void setCharacterLimit(int32_t limit);
    char32_t asteriskChar { U'*' };

    Text* textComponent() const { return textComponent_.get(); }
    void setTextComponent(Text* text);
    Graphic* placeholder() const { return placeholder_.get(); }
    void setPlaceholder(Graphic* graphic);

    bool isFocused() const { return focused_; }
    void activateInputField();
    void deactivateInputField();

    // What typing these characters or this key does while focused.
    void typeText(std::string_view utf8);
    void pressKey(engine::KeyCode key);

    void onSelect() override;
    void onDeselect() override;
    void onEnable() override;
    void onDisable() override;

private:
    void set(std::string value, bool notify);
    void refreshDisplay();
    void onInput(const engine::InputEvent& event);

    std::string text_;
    std::string textBeforeEdit_;
    std::size_t caret_ { 0 };
    ContentType contentType_ { ContentType::Standard };
    int32_t characterLimit_ { 0 };
    engine::Handle<Text> textComponent_;
    engine::Handle<Graphic> placeholder_;
    bool focused_ { false };
    engine::ScopedConnection inputConnection_;
};

} // namespace engine::ui
