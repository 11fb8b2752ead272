// The shared behaviour of the panel's fixed output lists.
#include "editors/PanelActionList.h"

#include "engine/SceneObject.h"

#include <charconv>
#include <string>

namespace editors {

// Runs a block of toggles as a pick-one list. start or the first show hooks a listener to the
// toggles found under the object, and show marks the current number while `loading` keeps the
// notices it causes out of changed. A change outside show reaches the subclass's choose when the
// toggle went on, then hides the object.
engine::ui::ColorBlock outputEntryColors(glm::vec4 color)
{
    engine::ui::ColorBlock colors;
    colors.normalColor = color;
    colors.highlightedColor = color;
    colors.fadeDuration = 0;
    return colors;
}

void PanelActionList::start()
{
    initialise();
}

// The whole name must be a plain number in range: "7" gives 7, while "07", "7a", "0" and an empty
// name give nothing.
std::optional<int> PanelActionList::numberOf(const engine::ui::Toggle& toggle) const
{
    const std::string& name = toggle.object()->name();
    int n = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, n);
    if (ec != std::errc() || ptr != end || name.empty() || name[0] == '0' || n < 1 || n > lastNumber)
        return std::nullopt;
    return n;
}

void PanelActionList::initialise()
{
    if (initialized)
        return;
    // Set before the listeners go on, so a later start or show adds no second set.
    initialized = true;
    toggleList.clear();
    for (engine::ui::Toggle* t : object()->getComponentsInChildren<engine::ui::Toggle>(true)) {
        engine::Handle<engine::ui::Toggle> handle(t);
        toggleList.push_back(handle);
        engine::Handle<PanelActionList> self(this);
        t->onValueChanged.addListener([self, handle](bool value) {
            if (PanelActionList* list = self.get())
                list->changed(handle, value);
        });
    }
}

void PanelActionList::show(int current)
{
    loading = true;
    initialise();
    for (auto& handle : toggleList)
        if (engine::ui::Toggle* t = handle.get())
            if (std::optional<int> n = numberOf(*t))
                t->setIsOn(*n == current);
    loading = false;
}

void PanelActionList::changed(engine::Handle<engine::ui::Toggle> toggle, bool value)
{
    if (loading)
        return;
    // Switching the current entry off picks nothing but still closes the list.
    if (value)
        if (engine::ui::Toggle* t = toggle.get())
            choose(*t);
    object()->setActive(false);
}

} // namespace editors
