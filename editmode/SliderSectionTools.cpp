// The shared steps of the property window's control sections.
#include "editmode/SliderSectionTools.h"

#include "documents/base/ValueForms.h"
#include "editmode/EditTextPanel.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "project/ResourcesManager.h"
#include "project/controlImageTable.h"
#include "project/templateGlobalManager.h"
#include "shell/DeviceCulture.h"
#include "shell/InputParsing.h"

#include <cmath>

namespace editmode::sliderSections {

namespace {

// The search resumes after the inserted text, so a replacement that itself contains `from` is not
// replaced again.
void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // An empty pattern matches at every position, so the loop below would keep finding it and
    // never finish.
    if (from.empty())
        return;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

// Turns the device's separator into a point before parsing. With a comma as separator, "1,5"
// becomes "1.5" and gives 1.5, while a typed "1.5" is refused before the swap, since afterwards
// the two could not be told apart.
std::optional<float> parseNumber(std::string_view text)
{
    const std::string& separator = shell::deviceDecimalSeparator();
    std::string t(text);
    if (separator != ".") {
        // A point is no decimal separator here.
        if (t.find('.') != std::string::npos)
            return std::nullopt;
        replaceAll(t, separator, ".");
    }
    return shell::parseFloat(t);
}

// The reverse of the swap in parseNumber: where the separator is a comma, "1.5" is shown as "1,5",
// which the field accepts again.
std::string formatNumber(float value)
{
    std::string out = documents::formatFloat(value);
    const std::string& separator = shell::deviceDecimalSeparator();
    if (separator != ".")
        replaceAll(out, ".", separator);
    return out;
}

std::string formatWhole(float value)
{
    // Infinity and NaN have no integer value, and casting them below would be undefined, so they
    // take the plain number form.
    if (!std::isfinite(value))
        return formatNumber(value);
    const double rounded = std::round(static_cast<double>(value));
    // 62.5 gives "63" and -0.5 gives "-1", while -0.3 rounds to negative zero and prints as "0".
    return std::to_string(static_cast<long long>(rounded == 0 ? 0 : rounded));
}

engine::ui::Image* paintedImage(
    engine::SceneObject* control, networkLayer::ctrlType type, networkLayer::texturetype slot)
{
    const auto images = project::controlImages(control, type, slot);
    return images.empty() ? nullptr : images.front();
}

// A null control returns silently, since there is no name to log; the other failures each log
// their line. All targets are gathered before the window opens, so it never opens with an empty
// list.
void pickImage(engine::SceneObject* control, networkLayer::ctrlType type,
    const std::vector<networkLayer::texturetype>& slots)
{
    if (!control)
        return;
    engine::SceneObject* holder = control->scene().find("ResourcesManagerGO");
    auto* resources = holder ? holder->getComponent<ResourcesManager>() : nullptr;
    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    std::shared_ptr<networkLayer::templateCtrl> record = manager ? manager->getControlData(control) : nullptr;
    if (!resources || !record) {
        engine::logWarning("No resource manager or record for " + control->name() + ": no image to pick.");
        return;
    }
    // Each image is paired with the slot it came from. A slot without images adds nothing, and the
    // pick is given up only when none of the slots yields one.
    std::vector<ResourcesManager::ImageTextureBlock> targets;
    for (networkLayer::texturetype slot : slots)
        for (engine::ui::Image* image : project::controlImages(control, type, slot))
            targets.emplace_back(image, slot);
    if (targets.empty()) {
        engine::logWarning("Control " + control->name() + " shows no image there: no image to pick.");
        return;
    }
    resources->activateWindow(record, std::move(targets));
}

// With an empty list the window gets the target alone. Otherwise it gets the target and the list,
// whose null entries are dropped and whose pointers become handles. The button is passed on
// unchecked.
void pickColour(
    engine::ui::Image* button, engine::ui::Image* target, const std::vector<engine::ui::Image*>& list)
{
    EditTextPanel* window = EditTextPanel::staticEditTextPanel.get();
    if (!window || !target)
        return;
    if (list.empty()) {
        window->SetImageColor(button, target);
        return;
    }
    std::vector<engine::Handle<engine::ui::Image>> images;
    for (engine::ui::Image* image : list)
        if (image)
            images.emplace_back(image);
    window->SetImageColor(button, target, std::move(images));
}

void raiseRow(engine::ui::Image* button)
{
    if (!button)
        return;
    // The button's direct parent is taken to be the row, which is how Rows::look places its
    // swatches.
    if (engine::SceneObject* row = button->object()->parent())
        row->setAsLastSibling();
}

void showColour(engine::ui::Image* button, const engine::ui::Image* image)
{
    if (button && image)
        button->setColor(image->color());
}

} // namespace editmode::sliderSections
