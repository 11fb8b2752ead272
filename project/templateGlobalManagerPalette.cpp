// templateGlobalManager, the palette of control templates: filing entries into their category panels, and the
// blocks they hold.
#include "engine/Log.h"
#include "engine/Scene.h"
#include "project/controlTypeTable.h"
#include "project/templateGlobalManager.h"

#include <string>

using networkLayer::ctrlType;

namespace {

using PanelField = engine::Handle<engine::SceneObject> templateGlobalManager::*;

// Pairs a control type with the handle field of its category panel, as a pointer to member, and
// with the name paletteParent gives the panel if it has to create one. Several types may share a
// panel.
struct PanelRow {
    ctrlType type;
    PanelField panel;
    const char* name;
};

// The category panel of each type; hidden templates stand under the panel of their owner.
constexpr PanelRow kPanels[] {
    { ctrlType::BUTTON, &templateGlobalManager::templatePanelButtons, "templatePanelButtons" },
    { ctrlType::TOGGLE_BUTTON, &templateGlobalManager::templatePanelButtons, "templatePanelButtons" },
    { ctrlType::SLIDER_1D, &templateGlobalManager::templatePanelSliders, "templatePanelSliders" },
    { ctrlType::SLIDER_2D, &templateGlobalManager::templatePanelSliders, "templatePanelSliders" },
    { ctrlType::PANEL, &templateGlobalManager::templatePanelPanels, "templatePanelPanels" },
    { ctrlType::IMAGE, &templateGlobalManager::templatePanelImages, "templatePanelImages" },
    { ctrlType::POV, &templateGlobalManager::templatePanelPOVs, "templatePanelPOVs" },
    { ctrlType::MULTI_AXIS_SLIDER, &templateGlobalManager::templatePanelSliders, "templatePanelSliders" },
    { ctrlType::TEXT, &templateGlobalManager::templatePanelTexts, "templatePanelTexts" },
    { ctrlType::ACCELERO, &templateGlobalManager::templatePanelAccelero, "templatePanelAccelero" },
    { ctrlType::GAUGE, &templateGlobalManager::templatePanelGauges, "templatePanelGauges" },
    { ctrlType::PAD8, &templateGlobalManager::templatePanelPad, "templatePanelPad" },
    { ctrlType::SAFETY_BUTTON, &templateGlobalManager::templatePanelButtons, "templatePanelButtons" },
    { ctrlType::INVENTORY_BLOCKS, &templateGlobalManager::templatePanelInventories,
        "templatePanelInventories" },
    { ctrlType::MOUSE_PAD, &templateGlobalManager::templatePanelMousePads, "templatePanelMousePads" },
    { ctrlType::MESH_RENDERER, &templateGlobalManager::templatePanel3DRenderer, "templatePanel3DRenderer" },
    { ctrlType::MESH_HOLDER, &templateGlobalManager::templatePanel3DRenderer, "templatePanel3DRenderer" },
    { ctrlType::MULTI_SWITCH_RENDERER, &templateGlobalManager::templatePanelButtons, "templatePanelButtons" },
    { ctrlType::MULTI_SWITCH_POSITION, &templateGlobalManager::templatePanelButtons, "templatePanelButtons" },
};

// Null means the type has no place in the palette, so callers must test the result;
// addCtrlTemplate turns such an entry away.
const PanelRow* panelRow(ctrlType type)
{
    for (const PanelRow& r : kPanels)
        if (r.type == type)
            return &r;
    return nullptr;
}

} // namespace

// Returns the address of the handle field rather than the object in it, so a caller can also set
// the panel. Null means the type has no panel.
engine::Handle<engine::SceneObject>* templateGlobalManager::templatePanelOf(ctrlType type)
{
    const PanelRow* row = panelRow(type);
    return row ? &(this->*(row->panel)) : nullptr;
}

engine::SceneObject* templateGlobalManager::paletteParent(
    engine::Handle<engine::SceneObject>& panel, const char* name)
{
    // Edit mode sets the panels it shows; without them the entries still need a home that
    // keeps them out of sight and goes when the palette is cleared.
    if (!panel) {
        // The new panel is stored through the reference into the member field, so later entries of
        // the same category land in it instead of making another.
        engine::SceneObject* made = scene().createUiObject(name, Canvas_.get());
        made->setActive(false);
        panel = made;
    }
    return panel.get();
}

// Files a template in a fixed order: check the type, number the block, build the object, list the
// entry, load it, and hang it under its category panel. The block is numbered early so that ctrl
// already names it when create and load receive the record.
void templateGlobalManager::addCtrlTemplate(CtrlPtr ctrl, BlockPtr AB)
{
    if (!ctrl)
        return;
    // Checked before the block is numbered: an entry that is not shown holds no block.
    const PanelRow* row = panelRow(ctrl->type);
    const project::controlTypeOps* ops = project::controlTypeTable::find(ctrl->type);
    if (!row || !ops) {
        engine::logWarning("Control template " + ctrl->name.value_or("") + " of type "
            + std::to_string(static_cast<std::int32_t>(ctrl->type)) + " cannot be shown in the palette");
        return;
    }
    if (AB) {
        const std::int32_t ID = getNewActionBlockID();
        // With no identifier left the entry is still filed, but without actions: the block is
        // dropped and ctrl names -1, which getActionBlock answers with null.
        if (ID == -1) {
            AB.reset();
            ctrl->actionBlockID = -1;
        } else {
            AB->ID = ID;
            ctrl->actionBlockID = ID;
            appendActionBlock(AB);
        }
    }
    engine::SceneObject* GO = (this->*ops->create)(ctrl, true);
    if (!GO)
        return;
    ctrltmp entry(GO, ctrl);
    entry.AB = AB;
    templateControlList.push_back(std::move(entry));
    (this->*ops->load)(GO, *ctrl);
    GO->setParent(paletteParent(this->*(row->panel), row->name), false);
    // The object already counts among the children here, so with 4 children it goes to index 3,
    // the last place. Entries therefore stand in the order they were filed.
    GO->setSiblingIndex(GO->parent()->childCount() - 1);
    // Mesh holders and multi-switch positions are hidden, and their object and record are
    // remembered apart from the list. A later template of the same type replaces the remembered
    // one.
    if (ctrl->type == ctrlType::MESH_HOLDER) {
        GO->setActive(false);
        meshHolderCTRLTemplate = GO;
        meshHolderTemplateData = ctrl;
    } else if (ctrl->type == ctrlType::MULTI_SWITCH_POSITION) {
        GO->setActive(false);
        multiSwitchPositionCTRLTemplate = GO;
        multiSwitchPositionTemplateData = ctrl;
    } else if (ctrl->type == ctrlType::PANEL) {
        panelTemplateData = ctrl;
    }
}

// Shows a group of controls as a single button captioned with the root's name, while the root, its
// children and their blocks travel on the record. The blocks are neither numbered nor put in the
// block list here.
void templateGlobalManager::addComplexTemplate(
    CtrlPtr ctrl, std::vector<CtrlPtr> children, std::vector<BlockPtr> ABList)
{
    if (!ctrl)
        return;
    auto record = std::make_shared<templateCtrl>();
    record->type = ctrlType::BUTTON;
    record->complexTemplate = true;
    record->complexTemplateRoot = ctrl;
    record->complexTemplateChildren = std::move(children);
    record->complexTemplateActionBlocks = std::move(ABList);
    record->name = ctrl->name;
    record->text = ctrl->name;
    record->fontName = "Arial";
    record->fontStyle = networkLayer::FontStyle::Normal;
    record->autoresize = true;
    record->backgroundColor = documents::Color::white();
    record->fontColor = documents::Color::black();
    record->rotation = {};
    engine::SceneObject* GO = createButton(record, true);
    if (!GO)
        return;
    templateControlList.emplace_back(GO, record);
    loadButton(GO, *record);
    // The record's type is BUTTON, so the assembly panel is named outright; a lookup by type would
    // file the entry among the buttons.
    GO->setParent(paletteParent(templatePanelAssembly, "templatePanelAssembly"), false);
    GO->setSiblingIndex(GO->parent()->childCount() - 1);
}

// Empties the palette but keeps the panels: their children are destroyed while the panel handles
// stay set for the next filing.
void templateGlobalManager::clearControlTemplates()
{
    for (engine::Handle<engine::SceneObject>* panel : { &templatePanelPanels, &templatePanelButtons,
             &templatePanelSliders, &templatePanelPOVs, &templatePanelImages, &templatePanelTexts,
             &templatePanelAccelero, &templatePanelGauges, &templatePanelPad, &templatePanelInventories,
             &templatePanelMousePads, &templatePanel3DRenderer, &templatePanelAssembly })
        if (engine::SceneObject* p = panel->get())
            for (engine::SceneObject* child : p->children())
                child->destroy();
    // The entries must go before resetJoystickCtrl runs, since it collects the block identifiers
    // named in this list and would still count them.
    templateControlList.clear();
    // The add operations refuse until templates of those types are filed again, rather than
    // copy what belonged to a former game.
    meshHolderCTRLTemplate = nullptr;
    multiSwitchPositionCTRLTemplate = nullptr;
    panelCTRLTemplate = nullptr;
    meshHolderTemplateData.reset();
    multiSwitchPositionTemplateData.reset();
    panelTemplateData.reset();
    // The blocks the entries held are named by nothing now.
    resetJoystickCtrl();
}

templateGlobalManager::CtrlPtr templateGlobalManager::getDataOfTemplateCtrl(engine::SceneObject* GO) const
{
    if (!GO)
        return nullptr;
    for (const ctrltmp& e : templateControlList)
        if (e.GO.get() == GO)
            return e.ctrl;
    return nullptr;
}

// Swaps the object and record of an entry in place, so it keeps its position in the list. The
// block is looked up from the new record, and an unknown oldGO changes nothing.
void templateGlobalManager::updateCtrlTemplateData(
    engine::SceneObject* oldGO, engine::SceneObject* newGO, CtrlPtr ctrl)
{
    for (ctrltmp& e : templateControlList)
        if (e.GO.get() == oldGO) {
            e.GO = newGO;
            e.ctrl = ctrl;
            e.AB = ctrl ? getActionBlock(ctrl->actionBlockID) : nullptr;
        }
}

bool templateGlobalManager::blockNamedByPalette(std::int32_t blockID) const
{
    for (const ctrltmp& e : templateControlList)
        if (e.ctrl && e.ctrl->actionBlockID == blockID)
            return true;
    return false;
}

// Gives the blocks of the palette entries new numbers and adds them to the block list. No view is
// published here, so the new blocks reach readers with the next publishView.
void templateGlobalManager::refilePaletteBlocks()
{
    for (ctrltmp& e : templateControlList) {
        if (!e.AB || !e.ctrl)
            continue;
        // A fresh copy under the new number: the former block may still be read through a
        // published view under its old one.
        BlockPtr refiled = e.AB->copy();
        // A number is requested only once the copy exists, so a failed copy uses none up. Either
        // failure leaves the entry in the palette without actions.
        const std::int32_t ID = refiled ? getNewActionBlockID() : -1;
        if (ID == -1) {
            e.AB.reset();
            e.ctrl->actionBlockID = -1;
            continue;
        }
        refiled->ID = ID;
        // The record takes the new number together with the block; otherwise a lookup by
        // actionBlockID would miss the copy.
        e.ctrl->actionBlockID = ID;
        e.AB = refiled;
        allActionBlocks().push_back(std::move(refiled));
    }
}
