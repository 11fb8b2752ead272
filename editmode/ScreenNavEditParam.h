// The property window's go-to-screen section: whether a push button switches screens when
// released, and to which screen.
#pragma once

#include "documents/base/DocumentEnums.h"
#include "editmode/IPropertySections.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <array>

class buttonExtFunctions;

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace engine::ui {
class Toggle;
class ToggleGroup;
} // namespace engine::ui

// Edits the selected control of edit mode (Edit::contextualMenuParent) through its
// buttonExtFunctions. The values stay on the live button; the project copies them into the
// control's record when it saves. Main thread.
class ScreenNavEditParam : public engine::Component, public editmode::IPropertySection {
public:
    engine::Handle<engine::ui::Toggle> ScreenNavToggle;
    std::array<engine::Handle<engine::ui::Toggle>, 6> ScreenNumToggle;
    engine::Handle<engine::ui::ToggleGroup> toggleGroup;

    // Shows the selected button's values; a screen outside 1..6 selects no number.
    void Init();
    // The property window's opening, for a push button or a mesh holder alike.
    void Init(networkLayer::ctrlType) override { Init(); }
    // Takes the switch's state, only for a push button or a mesh holder.
    void OnNavToggleChange();

    // The selected control's go-to-screen part, or null (logged by the caller's choice).
    static buttonExtFunctions* editedButton();

private:
    void numbersEditable(bool on);
};

// The section "ScreenNavSection" under `parent`: the switch "ScreenNavToggle" and the number
// toggles "ScreenNumToggle1" .. "ScreenNumToggle6" of one group, each carrying its
// ScreenNavSelection. Runs inside its own build scope.
ScreenNavEditParam* buildScreenNavSection(engine::Scene& scene, engine::SceneObject* parent);
// The height the section's rows take below its title.
inline constexpr float screenNavSectionHeight = 90;
