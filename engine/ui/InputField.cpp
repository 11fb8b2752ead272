// Input field editing.
#include "engine/ui/InputField.h"

#include "engine/Engine.h"
#include "engine/ui/Utf8.h"

#include <type_traits>
#include <variant>

namespace engine::ui {

namespace {

// Edits one line of UTF-8 text with a caret that is a byte offset kept between code points.
// Gaining focus connects the field to the engine's input events, which lead to typed characters or
// key presses; losing focus disconnects it and raises onEndEdit. Code that replaces the whole text
// goes through set, which applies the limits first. Each change updates the display before
// onValueChanged is raised, so listeners see both in step.
std::string limited(std::string value, int32_t limit)
{
    std::string clean = sanitizeUtf8(value, InputField::kMaxBytes);
    if (limit <= 0)
        return clean;
    std::size_t pos = 0;
    // Each decode moves the position past one whole code point, so the cut never splits a
    // character: "aéb" limited to 2 keeps 3 bytes.
    for (int32_t n = 0; n < limit && pos < clean.size(); ++n)
        decodeUtf8(clean, pos);
    clean.resize(pos);
    return clean;
}

} // namespace

void InputField::set(std::string value, bool notify)
{
    value = limited(std::move(value), characterLimit_);
    // Compared after limiting: with a limit of 3, setting "abcd" over "abc" changes nothing and
    // raises nothing.
    if (value == text_)
        return;
    text_ = std::move(value);
    caret_ = text_.size();
    refreshDisplay();
    if (notify)
        onValueChanged.invoke(text_);
}

void InputField::setContentType(ContentType type)
{
    // A number outside the enum becomes Standard. Text already in the field is only shown anew,
    // not checked again.
    contentType_ = isContentType(static_cast<int32_t>(type)) ? type : ContentType::Standard;
    refreshDisplay();
}

void InputField::setCharacterLimit(int32_t limit)
{
    // A lower limit cuts the present text at once, without raising onValueChanged.
    characterLimit_ = limit < 0 ? 0 : limit;
    set(text_, false);
}

void InputField::setTextComponent(Text* text)
{
    textComponent_ = engine::Handle<Text>(text);
    refreshDisplay();
}

void InputField::setPlaceholder(Graphic* graphic)
{
    placeholder_ = engine::Handle<Graphic>(graphic);
    refreshDisplay();
}

void InputField::refreshDisplay()
{
    if (Text* t = textComponent_.get()) {
        if (masksInput(contentType_)) {
            std::string masked;
            // One mask character per code point, not per byte, so "é" shows a single one.
            const std::size_t n = countCodePoints(text_);
            for (std::size_t i = 0; i < n; ++i)
                appendUtf8(masked, asteriskChar);
            t->setText(std::move(masked));
        } else {
            t->setText(text_);
        }
    }
    if (Graphic* p = placeholder_.get())
        p->setEnabled(text_.empty());
}

void InputField::activateInputField()
{
    if (focused_ || !isInteractable())
        return;
    focused_ = true;
    // Kept for Escape, which puts this text back.
    textBeforeEdit_ = text_;
    caret_ = text_.size();
    if (auto* e = engine())
        inputConnection_
            = e->inputReceived.connect(this, [this](const engine::InputEvent& ev) { onInput(ev); });
}

void InputField::deactivateInputField()
{
    if (!focused_)
        return;
    // Cleared before onEndEdit is raised, so a listener that ends the edit again, or a deselect
    // after Enter, finds nothing to do and the event comes once per edit.
    focused_ = false;
    inputConnection_.disconnect();
    onEndEdit.invoke(text_);
}

void InputField::typeText(std::string_view utf8)
{
    if (!focused_)
        return;
    const std::string clean = sanitizeUtf8(utf8, kMaxBytes);
    bool changed = false;
    for (std::size_t pos = 0; pos < clean.size();) {
        const char32_t typed = decodeUtf8(clean, pos);
        // Checked before each character: what fitted stays, and the rest of the input is dropped.
        if (characterLimit_ > 0 && countCodePoints(text_) >= static_cast<std::size_t>(characterLimit_))
            break;
        // The check sees the text as built so far. A refused character is skipped and the next one
        // is still tried.
        const char32_t ch = validateTypedChar(contentType_, text_, caret_, typed);
        if (ch == 0)
            continue;
        std::string bytes;
        appendUtf8(bytes, ch);
        if (text_.size() + bytes.size() > kMaxBytes)
            break;
        text_.insert(caret_, bytes);
        caret_ += bytes.size();
        changed = true;
    }
    // One event for the whole input, however many characters went in.
    if (changed) {
        refreshDisplay();
        onValueChanged.invoke(text_);
    }
}

void InputField::pressKey(engine::KeyCode key)
{
    if (!focused_)
        return;
    auto previousBoundary = [&](std::size_t from) {
        std::size_t p = from;
        while (p > 0) {
            --p;
            // Bytes of the form 10xxxxxx continue a character, so the walk back goes on to its
            // first byte. For "é" (C3 A9) it steps over A9 and stops at C3.
            if ((static_cast<unsigned char>(text_[p]) & 0xC0) != 0x80)
                break;
        }
        return p;
    };
    switch (key) {
    case engine::KeyCode::Enter:
    case engine::KeyCode::KeypadEnter:
        // Raised while the field is still focused, ahead of onEndEdit.
        onSubmit.invoke(text_);
        deactivateInputField();
        break;
    case engine::KeyCode::Escape: {
        std::string restore = textBeforeEdit_;
        set(std::move(restore), true);
        deactivateInputField();
        break;
    }
    case engine::KeyCode::Backspace:
        if (caret_ > 0) {
            const std::size_t from = previousBoundary(caret_);
            text_.erase(from, caret_ - from);
            caret_ = from;
            refreshDisplay();
            onValueChanged.invoke(text_);
        }
        break;
    case engine::KeyCode::Delete:
        if (caret_ < text_.size()) {
            std::size_t to = caret_;
            // Moves a copy of the caret past one code point; the caret itself stays, as the text
            // after it closes up.
            decodeUtf8(text_, to);
            text_.erase(caret_, to - caret_);
            refreshDisplay();
            onValueChanged.invoke(text_);
        }
        break;
    case engine::KeyCode::LeftArrow:
        caret_ = previousBoundary(caret_);
        break;
    case engine::KeyCode::RightArrow:
        if (caret_ < text_.size())
            decodeUtf8(text_, caret_);
        break;
    case engine::KeyCode::Home:
        caret_ = 0;
        break;
    case engine::KeyCode::End:
        caret_ = text_.size();
        break;
    default:
        break;
    }
}

void InputField::onInput(const engine::InputEvent& event)
{
    if (const auto* t = std::get_if<engine::TextInput>(&event))
        typeText(t->text);
    else if (const auto* k = std::get_if<engine::KeyDown>(&event))
        pressKey(k->key);
}

void InputField::onSelect()
{
    Selectable::onSelect();
    activateInputField();
}

void InputField::onDeselect()
{
    Selectable::onDeselect();
    deactivateInputField();
}

void InputField::onEnable()
{
    Selectable::onEnable();
    refreshDisplay();
}

void InputField::onDisable()
{
    // A field disabled in mid-edit still ends its edit, so onEndEdit is raised and the input
    // connection is dropped.
    Selectable::onDisable();
    deactivateInputField();
}

} // namespace engine::ui
