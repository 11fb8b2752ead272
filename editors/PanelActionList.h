// What the simple action panel's three fixed output lists (joysticks, axes, hats) share.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"

#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace editors {

class panelActionsScript;

// The colours of an output entry that some control already drives, and of a free entry of
// a fixed list: normal and highlighted take the colour, the rest comes from the toolkit's
// defaults, without fading.
inline constexpr glm::vec4 usedOutputTint { 1.0f, 0.5647f, 0.4039f, 1.0f };
engine::ui::ColorBlock outputEntryColors(glm::vec4 color);

// A list of toggles, each named by the number it stands for (1 to lastNumber). It sits in a
// row block of the panel; switching a toggle on hands it to the panel, and any change of a
// toggle closes the list. Re-setting it switches the current number on without reaching the
// panel. Main thread only.
class PanelActionList : public engine::Component {
public:
    engine::Handle<panelActionsScript> PAS;
    int blockID { 0 };
    std::vector<engine::Handle<engine::ui::Toggle>> toggleList;
    bool initialized { false };
    bool loading { false };

    void start() override;
    void update() override { }

    // The number a toggle stands for, when its name is one of this list's numbers.
    std::optional<int> numberOf(const engine::ui::Toggle& toggle) const;

protected:
    explicit PanelActionList(int lastNumberArg)
        : lastNumber(lastNumberArg)
    { }
    void initialise();
    // Switches on the toggle of `current` (none when it is not a number of the list) and
    // gives the others' colours from `used` when it is set.
    template <class Used> void show(int current, Used used);
    void show(int current);
    // The panel operation of the list's kind.
    virtual void choose(engine::ui::Toggle& toggle) = 0;

private:
    void changed(engine::Handle<engine::ui::Toggle> toggle, bool value);
    const int lastNumber;
};

template <class Used> void PanelActionList::show(int current, Used used)
{
    loading = true;
    initialise();
    for (auto& handle : toggleList)
        if (engine::ui::Toggle* t = handle.get())
            if (std::optional<int> n = numberOf(*t)) {
                t->setIsOn(*n == current);
                t->setColors(outputEntryColors(used(*n) ? usedOutputTint : glm::vec4(1.0f)));
            }
    loading = false;
}

} // namespace editors
