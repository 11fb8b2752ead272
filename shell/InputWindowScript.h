// The one-field input window: a title, a prompt, a typed value checked by content type.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/ContentType.h"
#include "shell/InputParsing.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace engine::ui {
class InputField;
}

namespace shell {

// The value parsed at the end of each edit is kept in returnObj; OK hands it to the
// callback (once) and closes the window, or, while there is none, opens an "Invalid
// input!" box and leaves the window open. Cancel closes without calling anything.
class InputWindowScript : public engine::Component {
public:
    using Value = std::variant<int32_t, float, std::string, MailAddress>;
    using Callback = std::function<void(const Value&)>;

    engine::ui::ContentType CT { engine::ui::ContentType::Standard };
    Callback callback;
    std::optional<Value> returnObj;

    void LoadWindow(
        std::string title, std::string message, Callback callbackArg, engine::ui::ContentType CTArg);
    void endEdit(const std::string& txt);
    void OKClick();
    void CancelClick();

    void start() override;

private:
    void close();
    void disableButtons();
    engine::Handle<engine::ui::InputField> field_;
    bool closed_ { false };
};

// The value an edit gives for a content type, or none when it does not parse.
std::optional<InputWindowScript::Value> parseForContentType(
    engine::ui::ContentType type, const std::string& text);

} // namespace shell
