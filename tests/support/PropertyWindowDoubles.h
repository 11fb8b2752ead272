// Test doubles of the property window's colour picker and of the editors its sections hold.
#pragma once

#include "editmode/IPropertySections.h"
#include "editmode/ISimpleActionPanel.h"
#include "engine/Component.h"
#include "engine/ui/IColorPicker.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace edittest {

// Moves to an assigned colour and reports it once, as the real picker's sliders settle;
// pick() is the user choosing a colour.
class FakeColorPicker : public engine::Component, public engine::ui::IColorPicker {
public:
    void AssignColor(glm::vec4 color) override
    {
        assigned.push_back(color);
        changed.emit(color);
    }
    void AssignColor(glm::vec4 color, std::function<void()> closeCallback) override
    {
        onClose = std::move(closeCallback);
        AssignColor(color);
    }
    engine::Signal<glm::vec4>& onValueChanged() override { return changed; }
    void pick(glm::vec4 color) { changed.emit(color); }

    std::vector<glm::vec4> assigned;
    std::function<void()> onClose;
    engine::Signal<glm::vec4> changed;
};

// One editor double for every kind of section; each call is written to `calls` as
// "<section>.<call>".
class RecordingSection : public engine::Component,
                         public editmode::IPropertySection,
                         public editmode::IButtonLookSection,
                         public editmode::IToggleSection,
                         public editmode::ILinkedPanelSection,
                         public editmode::ISimpleActionPanel {
public:
    RecordingSection(std::shared_ptr<std::vector<std::string>> log, std::string section)
        : calls(std::move(log))
        , name_(std::move(section))
    { }

    void Init(networkLayer::ctrlType type) override
    {
        calls->push_back(name_ + ".Init(" + std::to_string(static_cast<int>(type)) + ")");
    }
    bool InitButton() override
    {
        calls->push_back(name_ + ".InitButton");
        return pressedLabel;
    }
    bool InitToggle() override
    {
        calls->push_back(name_ + ".InitToggle");
        return pressedLabel;
    }
    void ImageColorChanged() override { calls->push_back(name_ + ".ImageColorChanged"); }
    void setLinkedGO(engine::Handle<engine::SceneObject> control) override
    {
        linked = control;
        calls->push_back(name_ + ".linkedGO");
    }
    void resetDisplay(std::shared_ptr<networkLayer::templateCtrl> ctrl) override
    {
        shownRecord = ctrl;
        calls->push_back(name_ + ".resetDisplay");
    }

    std::shared_ptr<std::vector<std::string>> calls;
    bool pressedLabel { false };
    engine::Handle<engine::SceneObject> linked;
    std::shared_ptr<networkLayer::templateCtrl> shownRecord;

private:
    std::string name_;
};

} // namespace edittest
