// The multi-position switch's section: finding the switch, its rows, adding a position, its mode.
#include "editmode/MuiltiSwitchEditPanelScript.h"

#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "controls/MultiSwitchRenderer.h"
#include "editmode/ControlPartEditing.h"
#include "editmode/ManageSwitchChildPositionsEditPanel.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "project/templateGlobalManager.h"

using networkLayer::ctrlType;

namespace {

// Edits the multi-position switch that the selected control is or belongs to. Init resolves the
// switch, stores handles to it and its position list, shows its mode and has creatSwitchPosMenus
// rebuild the rows. Each row gets a handle to its position and a copy of that position's look, and
// moves the position by itself from then on. AddSwitchPos goes back through Init, so a new
// position appears by the same path as a fresh selection.
MultiSwitchRenderer* switchOf(engine::SceneObject* selected, ctrlType type)
{
    if (!selected)
        return nullptr;
    if (type == ctrlType::MULTI_SWITCH_RENDERER)
        return selected->getComponent<MultiSwitchRenderer>();
    // For a position the search starts at its parent, so a switch component on the selected object
    // itself is not considered.
    engine::SceneObject* parent = selected->parent();
    return parent ? parent->getComponentInParent<MultiSwitchRenderer>(true) : nullptr;
}

} // namespace

void MuiltiSwitchEditPanelScript::Init(ctrlType ctrlType)
{
    // Kept so that AddSwitchPos can repeat this call for the same selection.
    oldCtrlType = ctrlType;
    MultiSwitchRenderer* sw = switchOf(Edit::contextualMenuParent.get(), ctrlType);
    engine::RectTransform* list = sw ? sw->multiSwitchPosListRT.get() : nullptr;
    // A switch without a position list counts as no switch: both handles become null together, and
    // the other methods then have nothing to act on.
    MSR = engine::Handle<MultiSwitchRenderer>(list ? sw : nullptr);
    switchPosListGO = engine::Handle<engine::SceneObject>(list ? list->object() : nullptr);
    if (!list)
        engine::logWarning("The selected control stands in no multi-position switch to edit.");
    if (sw && list) {
        // While this is true, MSAsToggleGroupe leaves the switch's mode alone.
        loading_ = true;
        // Both, as the group only acts while the section is shown.
        if (engine::ui::Toggle* t = msAsButtonClick.get())
            t->setIsOnWithoutNotify(!sw->MSasToggleGroupe);
        if (engine::ui::Toggle* t = msAsToggleGroupeTG.get())
            t->setIsOnWithoutNotify(sw->MSasToggleGroupe);
        if (engine::ui::Toggle* t = msAsButtonClick.get())
            t->setIsOnWithoutNotify(!sw->MSasToggleGroupe);
        loading_ = false;
    }
    creatSwitchPosMenus();
}

void MuiltiSwitchEditPanelScript::creatSwitchPosMenus()
{
    engine::SceneObject* content = ContentPanelTrans.get();
    if (!content)
        return;
    // The old rows are destroyed at once rather than later, so the panel does not hold old and new
    // rows together.
    for (engine::SceneObject* row : content->children())
        row->destroyImmediate();
    engine::SceneObject* list = switchPosListGO.get();
    std::vector<MultiSwitchPsotionScript*> positions;
    // Without a list or a row template the vector stays empty, so the listener below is told 0 and
    // no rows are made.
    if (list && ManageMSPositionPrefab)
        positions = list->getComponentsInChildren<MultiSwitchPsotionScript>(true);
    if (onRowsChanged)
        onRowsChanged(static_cast<int>(positions.size()));
    for (auto* position : positions) {
        engine::SceneObject* rowGO = ManageMSPositionPrefab.instantiate(object()->scene());
        if (!rowGO)
            continue;
        rowGO->setParent(content, false);
        auto* row = rowGO->getComponentInChildren<ManageSwitchChildPositionsEditPanel>(true);
        if (!row)
            continue;
        // A handle rather than a pointer lets the row notice later that its position has been
        // destroyed.
        row->MSPosGO = position->object()->handle();
        engine::ui::Image* from = position->MSPImage.get();
        // The image and the label are copied only where both sides exist; a row lacking one is
        // still shown and can still be moved.
        if (engine::ui::Image* image = row->imageCP.get(); image && from) {
            image->setSprite(from->sprite());
            image->setColor(from->color());
        }
        const engine::ui::Text* label = position->MSPText.get();
        if (engine::ui::Text* text = row->textCP.get(); text && label) {
            text->setText(label->text());
            text->setColor(label->color());
        }
    }
}

void MuiltiSwitchEditPanelScript::AddSwitchPos()
{
    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    engine::SceneObject* list = switchPosListGO.get();
    if (!manager || !list) {
        engine::logWarning("No switch is edited to add a position to.");
        return;
    }
    // Null, with its own warning, when the palette holds no position template.
    engine::SceneObject* GO = manager->addMultiSwitchPosition(list, list->childCount(), true);
    // Stopping here leaves the switch and the existing rows as they were.
    if (!GO)
        return;
    GO->setActive(false);
    // The new position is made from a palette template, so its drag handle has to be told that it
    // now belongs to a real control.
    if (auto* position = GO->getComponentInChildren<MultiSwitchPsotionScript>(true))
        if (DragPanel* handle = position->DP.get())
            handle->isTemplate = false;
    // The selection has not changed, so this finds the same switch and rebuilds the rows with the
    // new position included.
    Init(oldCtrlType);
}

// Runs on the toggle's change and takes the mode from the toggle-group toggle alone; the
// button-click toggle is its opposite and is not read.
void MuiltiSwitchEditPanelScript::MSAsToggleGroupe()
{
    MultiSwitchRenderer* sw = MSR.get();
    engine::ui::Toggle* t = msAsToggleGroupeTG.get();
    if (!loading_ && sw && t)
        sw->setToggleGroup(t->isOn());
}

void MuiltiSwitchEditPanelScript::ImageSwapInactive()
{
    engine::SceneObject* selected = Edit::contextualMenuParent.get();
    // The first image under the selected object is used, hidden ones included. Finding none leaves
    // the list empty, and the picker is still called with it.
    engine::ui::Image* image = selected ? selected->getComponentInChildren<engine::ui::Image>(true) : nullptr;
    std::vector<engine::ui::Image*> images;
    if (image)
        images.push_back(image);
    editmode::pickImageFor(networkLayer::texturetype::BACKGROUND, images);
}
