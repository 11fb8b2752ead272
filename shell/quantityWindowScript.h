// The quantity window: a number field and a slider picking how many, up to a maximum.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine::ui {
class InputField;
class Slider;
} // namespace engine::ui

namespace shell {

// A typed number above the maximum becomes the maximum (the field shows it); one that does
// not parse becomes 0 ("0"); there is no lower bound. The slider sets the quantity to its
// value rounded half to even; a typed number does not move the slider. OK calls the
// callback once with the quantity and closes; Cancel closes and calls cancelCallback when
// one is set (callers that must end a state of their own on Cancel set it).
class quantityWindowScript : public engine::Component {
public:
    using Callback = std::function<void(int32_t)>;

    Callback callback;
    std::function<void()> cancelCallback;
    int32_t returnVal { 1 };
    engine::Handle<engine::ui::InputField> IF;
    int32_t maxQuantity { 0 };

    void LoadWindow(std::string title, Callback callbackArg, int32_t maxQuantityArg);
    void endEdit(const std::string& txt);
    void onSliderChanged(float value);
    void OKClick();
    void CancelClick();

    void start() override;

private:
    void disableButtons();
    bool closed_ { false };
};

} // namespace shell
