// Building the preset swatches from the registry and the preset view's buttons.
#include "editmode/PresetColorPanel.h"

#include "documents/resources/resource.h"
#include "editmode/ColorPresetToggle.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "project/templateGlobalManager.h"

namespace {

using networkLayer::resource;
using networkLayer::resourceType;

// Keeps a grid of colour swatches in step with the project manager's COLOR resources and lets the
// selected one be applied, replaced or deleted. updatePreset rebuilds the grid through
// newColorPresetFromResource, which leaves the resource on the swatch's ColorPresetToggle; replace
// and delete later hand that same resource back to the manager. The selection is held in statics
// that the button methods read, so code that destroys swatches has to clear it as well. The
// methods that build swatches call init first, since they may run before start.
templateGlobalManager* registry()
{
    return templateGlobalManager::TGMStatic.load();
}

glm::vec4 toVec(const documents::Color& c)
{
    return { c.r, c.g, c.b, c.a };
}

constexpr glm::vec4 kWhite { 1, 1, 1, 1 };

} // namespace

void PresetColorPanel::awake()
{
    // The selection belongs to the one panel there is; a new one starts without one.
    clearSelection();
    selectedPresetColor = kWhite;
}

void PresetColorPanel::start()
{
    init();
}

PresetColorPanel::~PresetColorPanel()
{
    withdraw();
}

void PresetColorPanel::withdraw()
{
    // Only this panel's own registration is removed, so a panel that has registered in its place
    // stays. That also makes the second call, from the destructor after onDestroy, harmless.
    if (templateGlobalManager* m = registry(); m && m->presetColors == this)
        m->presetColors = nullptr;
}

void PresetColorPanel::onDestroy()
{
    withdraw();
    clearSelection();
}

void PresetColorPanel::init()
{
    if (initialized)
        return;
    // Set before the lookups, so they are not repeated when a child is missing; the handle then
    // stays empty, and its users test for that.
    initialized = true;
    colorGrid = object()->findChild("ColorGrid");
    if (engine::SceneObject* apply = object()->findChild("ApplyColorButton"))
        applyButtonImage = apply->getComponent<engine::ui::Image>();
    if (engine::SceneObject* parent = object()->parent())
        if (engine::SceneObject* color = parent->findChild("Color"))
            colorImage = color->getComponent<engine::ui::Image>();
}

void PresetColorPanel::clearSelection()
{
    presetColorSelected = false;
    selectedPresetColorButton.reset();
}

engine::SceneObject* PresetColorPanel::selectedSwatch()
{
    if (!presetColorSelected)
        return nullptr;
    engine::SceneObject* swatch = selectedPresetColorButton.get();
    // The handle can still give an object that is waiting to be destroyed; it counts as gone here,
    // and the selection is dropped with it.
    if (!swatch || swatch->isDestroyPending()) {
        clearSelection();
        return nullptr;
    }
    return swatch;
}

void PresetColorPanel::updatePreset()
{
    init();
    // The swatches go, the selected one among them: nothing may stay selected for Replace
    // or Delete to reach.
    clearSelection();
    if (engine::ui::Image* apply = applyButtonImage.get())
        apply->setColor(kWhite);
    engine::SceneObject* grid = colorGrid.get();
    if (!grid)
        return;
    for (engine::SceneObject* child : grid->children()) {
        // Hidden at once so that the grid lays out the new swatches alone this frame.
        child->setActive(false);
        child->destroy();
    }
    // By now the old swatches are on their way out, so without a manager the grid ends up empty.
    templateGlobalManager* m = registry();
    if (!m)
        return;
    for (const auto& res : m->getAllResources({ resourceType::COLOR }))
        newColorPresetFromResource(res);
}

engine::SceneObject* PresetColorPanel::newColorPresetFromResource(const std::shared_ptr<resource>& res)
{
    init();
    engine::SceneObject* grid = colorGrid.get();
    if (!res || !grid)
        return nullptr;
    if (!colorPresetToggle) {
        engine::logError("PresetColorPanel: no swatch template is set.");
        return nullptr;
    }
    engine::SceneObject* swatch = colorPresetToggle.instantiate(scene());
    if (!swatch)
        return nullptr;
    swatch->setParent(grid, false);
    if (auto* image = swatch->getComponent<engine::ui::Image>())
        image->setColor(toVec(res->color));
    // ReplaceColor and DelColor find the resource again only through this Tag.
    if (auto* toggle = swatch->getComponent<ColorPresetToggle>())
        toggle->Tag = res;
    return swatch;
}

void PresetColorPanel::NewColorPreset()
{
    init();
    templateGlobalManager* m = registry();
    if (!m) {
        engine::logError("PresetColorPanel: no project manager to keep the new colour.");
        return;
    }
    // The "Color" image is asked first, then the picker, and white is kept when neither is there.
    glm::vec4 color = kWhite;
    if (engine::ui::Image* image = colorImage.get())
        color = image->color();
    else if (engine::ui::HSVPicker* p = picker.get())
        color = p->currentColor;
    // A null resource is acceptable here: newColorPresetFromResource returns without making a
    // swatch.
    newColorPresetFromResource(m->createColorResource(color.r, color.g, color.b, color.a));
}

void PresetColorPanel::ApplyColor()
{
    if (!presetColorSelected)
        return;
    if (engine::ui::HSVPicker* p = picker.get())
        p->AssignColor(selectedPresetColor);
}

void PresetColorPanel::ReplaceColor()
{
    engine::SceneObject* swatch = selectedSwatch();
    engine::ui::HSVPicker* p = picker.get();
    if (!swatch || !p)
        return;
    // Read once, so that the resource, the swatch, the stored colour and the apply button all get
    // the same value.
    const glm::vec4 color = p->currentColor;
    if (auto* toggle = swatch->getComponent<ColorPresetToggle>())
        if (templateGlobalManager* m = registry())
            m->updateColorResource(toggle->Tag, color.r, color.g, color.b, color.a);
    if (auto* image = swatch->getComponent<engine::ui::Image>())
        image->setColor(color);
    // Without this a following ApplyColor would send the picker the colour from before the
    // replacement.
    selectedPresetColor = color;
    if (engine::ui::Image* apply = applyButtonImage.get())
        apply->setColor(color);
}

void PresetColorPanel::DelColor()
{
    engine::SceneObject* swatch = selectedSwatch();
    if (!swatch)
        return;
    // The Tag is used while the swatch is still whole; the swatch is then dropped without looking
    // at any result of the deletion.
    if (auto* toggle = swatch->getComponent<ColorPresetToggle>())
        if (templateGlobalManager* m = registry())
            m->deleteColorResource(toggle->Tag);
    clearSelection();
    swatch->setActive(false);
    swatch->destroy();
    if (engine::ui::Image* apply = applyButtonImage.get())
        apply->setColor(kWhite);
}

void PresetColorPanel::RegisterSelectedPresetColor(engine::SceneObject*)
{ }
