// templateGlobalManager, saving: the live scene back into a project record, and controls into control
// templates.
#include "actions/model/action.h"
#include "connection/networkLayer.h"
#include "controls/DragPanel.h"
#include "controls/Edit.h"
#include "controls/ScreenButtonParam.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "project/templateGlobalManager.h"
#include "shell/InputWindowScript.h"
#include "shell/MessageBoxScript.h"
#include "shell/PrefabManager.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

using networkLayer::ctrlType;
using networkLayer::templateCtrl;

namespace {

constexpr const char* kNoCtrlData = "Fail to get ctrl data";

documents::Color toColor(glm::vec4 v)
{
    return { v.r, v.g, v.b, v.a };
}

// The look of a top-bar button as a project records it.
struct ButtonLook {
    templateCtrl::Text text;
    templateCtrl::Text fontName;
    bool custom { false };
    templateCtrl::Text texture;
    networkLayer::FontStyle fontStyle { networkLayer::FontStyle::Normal };
    std::int32_t fontSize { 0 };
    bool autoresize { false };
    documents::Color fontColor;
    documents::Color background;
};

// Null when the button is gone; each part left out keeps the record's default.
std::optional<ButtonLook> readButtonLook(engine::ui::Button* button)
{
    if (!button)
        return std::nullopt;
    engine::SceneObject* o = button->object();
    ButtonLook look;
    if (auto* t = o->getComponentInChildren<engine::ui::Text>(true)) {
        look.text = t->text();
        look.fontName = t->font();
        // The cast goes through the number, so both font style enumerations must give the same
        // style the same value.
        look.fontStyle = static_cast<networkLayer::FontStyle>(static_cast<std::int32_t>(t->fontStyle()));
        look.fontSize = t->fontSize();
        look.autoresize = t->resizeTextForBestFit();
        look.fontColor = toColor(t->color());
    }
    if (auto* i = o->getComponentInChildren<engine::ui::Image>(true)) {
        // An image without a sprite still records its colour; only the texture name stays unset.
        if (const auto& sprite = i->sprite())
            look.texture = sprite->name();
        look.background = toColor(i->color());
    }
    if (auto* p = o->getComponentInChildren<ScreenButtonParam>(true))
        look.custom = p->customButton;
    return look;
}

// Makes a deep copy by writing the record to XML and reading it back, so the savers can rename it
// and cut its links without touching the live record. Only what the XML carries survives. The
// document stays in a local because FromXml reads from it, and a null result becomes an empty
// pointer that callers must check.
template <class T> std::shared_ptr<T> copyThroughXml(const T& record)
{
    auto document = record.ToXml();
    return std::shared_ptr<T>(T::FromXml(document.get()));
}

// These four types match the four parent links that cutContainerLinks clears. A type missing here
// would be saved without the user being asked about its children.
bool isContainer(ctrlType type)
{
    return type == ctrlType::SLIDER_2D || type == ctrlType::PANEL || type == ctrlType::MESH_RENDERER
        || type == ctrlType::MULTI_SWITCH_RENDERER;
}

// The test is on the enum's number, both ends included: 19 is saved, while 0 or 20 is skipped by
// getCurrentTemplate and refused by getTemplateData. A new control type numbered outside the range
// needs this changed before it can be saved.
bool isConvertible(ctrlType type)
{
    const auto t = static_cast<std::int32_t>(type);
    return t >= 1 && t <= 19;
}

// Detaches a template's root from the place it was copied from. Screen 0 lies outside the 1 to 6
// that loadOrderPerScreen::getScreen accepts, so it names no screen. linkedGOID is left to the
// callers, since in a template with children it may name one of them.
void cutContainerLinks(templateCtrl& c)
{
    c.onSlider2DID = -1;
    c.onMeshRenderer3DID = -1;
    c.onMultiSwitchRendererID = -1;
    c.onPanelID = -1;
    c.screen = 0;
}

} // namespace

// Builds a new record from the live scene and takes from the loaded one only what the scene does
// not hold, such as type, name, description and screen data. The action blocks in the result are
// the live ones, shared and not copied, so a later edit to a block shows in the returned record
// too.
std::shared_ptr<networkLayer::template_> templateGlobalManager::getCurrentTemplate()
{
    auto T = std::make_shared<networkLayer::template_>();
    const std::shared_ptr<networkLayer::template_> loaded = currentlyLoadedTemplate;
    if (loaded) {
        T->type = loaded->type;
        T->readOnly = loaded->readOnly;
    }
    T->gameName = selectedGameName();
    // The live hardware settings win over the loaded record's; with neither, the new record keeps
    // its defaults.
    if (hardware) {
        T->resolution = hardware->resSetting();
        T->gridOn = hardware->gridOn();
        T->gridStep = hardware->gridStep();
    } else if (loaded) {
        T->resolution = loaded->resolution;
        T->gridOn = loaded->gridOn;
        T->gridStep = loaded->gridStep;
    }
    if (auto look = readButtonLook(editButton.get())) {
        T->editButtonText = look->text;
        T->editFontName = look->fontName;
        T->editCustomButton = look->custom;
        T->editButtonTexture = look->texture;
        T->editButtonFontStyle = look->fontStyle;
        T->editButtonFontSize = look->fontSize;
        T->editButtonFontAutoresize = look->autoresize;
        T->editButtonFontColor = look->fontColor;
        T->editButtonBackgroundColor = look->background;
    }
    if (auto look = readButtonLook(showTopBarButton.get())) {
        T->ShowTopBarText = look->text;
        T->ShowTopBarFontName = look->fontName;
        T->ShowTopBarCustomButton = look->custom;
        T->ShowTopBarButtonTexture = look->texture;
        T->ShowTopBarButtonFontStyle = look->fontStyle;
        T->ShowTopBarButtonFontSize = look->fontSize;
        T->ShowTopBarButtonFontAutoresize = look->autoresize;
        T->ShowTopBarButtonFontColor = look->fontColor;
        T->ShowTopBarButtonBackgroundColor = look->background;
    }
    if (loaded) {
        T->name = loaded->name;
        T->description = loaded->description;
    } else {
        T->name = "No name";
    }

    // Collects the IDs of the action blocks in use while the controls are converted, so the block
    // filter further down must run after this loop.
    std::vector<std::int32_t> used;
    T->controlList.reserve(allGOList.size());
    for (const GOInfos& e : allGOList) {
        engine::SceneObject* GO = e.GO.get();
        if (!GO || !isConvertible(e.data->type))
            continue;
        // A switch position whose DragPanel is marked as a template is not written as a control of
        // the project.
        if (e.data->type == ctrlType::MULTI_SWITCH_POSITION)
            if (auto* drag = GO->getComponentInChildren<DragPanel>(true); drag && drag->isTemplate)
                continue;
        if (CtrlPtr c = getDataOfControl(e, used))
            T->controlList.push_back(std::move(c));
    }

    // As a set, an ID reported by several controls counts once: with 3, 3 and 8 collected, blocks
    // 3 and 8 are each listed once, in the project's block order. Blocks that no saved control
    // uses are left out.
    const std::unordered_set<std::int32_t> usedSet(used.begin(), used.end());
    for (const BlockPtr& b : allActionBlocks())
        if (b && usedSet.contains(b->ID))
            T->actionBlockList.push_back(b);
    T->EMDescriptor = EMDescriptor();
    if (loaded)
        T->screenDataList = loaded->screenDataList;
    return T;
}

templateGlobalManager::CtrlPtr templateGlobalManager::getTemplateData(const GOInfos& GOI)
{
    if (!GOI.data || !isConvertible(GOI.data->type)) {
        engine::logError("Current ctrl Type not supported");
        return nullptr;
    }
    // The collected block IDs are dropped here; the savers find the block through the record's own
    // actionBlockID.
    std::vector<std::int32_t> used;
    CtrlPtr c = getDataOfControl(GOI, used);
    if (!c)
        engine::logError("Current ctrl Type not supported");
    return c;
}

// Only starts the save: the answers arrive in callbacks, first whether to include children
// (containers only), then the name. The entry found here is not passed on, because the control
// list may change while the windows are open; the save methods look the selection up again.
void templateGlobalManager::saveSelectedTemplate()
{
    const GOInfos* entry = getFullControlData(Edit::contextualMenuParent.get());
    if (!entry) {
        engine::logError(kNoCtrlData);
        return;
    }
    // The callbacks can run after the manager is gone, so they hold a handle and test it instead
    // of capturing this.
    engine::Handle<templateGlobalManager> self(this);
    auto askName = [self](bool withChildren) {
        auto* m = self.get();
        shell::PrefabManager* p = m ? m->prefabs() : nullptr;
        engine::SceneObject* root = p ? p->InputShadingPanel.instantiate(m->scene()) : nullptr;
        auto* window = root ? root->getComponent<shell::InputWindowScript>() : nullptr;
        if (!window) {
            engine::logError("No input window template; the template was not saved");
            // A panel that lacks the input script would otherwise stay on screen with nothing to
            // drive it.
            if (root)
                root->destroy();
            return;
        }
        window->LoadWindow(
            "Template name", "Please input a template name",
            [self, withChildren](const shell::InputWindowScript::Value& value) {
                auto* m = self.get();
                if (!m)
                    return;
                const auto* name = std::get_if<std::string>(&value);
                if (!name) {
                    engine::logError("Name is not string type.");
                    return;
                }
                // The comparison is exact, so "Gear" and "gear" count as different names. A match
                // ends the callback before anything is sent.
                for (const ctrltmp& e : m->templateControlList)
                    if (e.ctrl && e.ctrl->name == *name) {
                        m->showMessage("Template name already exists.");
                        return;
                    }
                if (withChildren)
                    m->saveTemplateWithChildren(*name);
                else
                    m->saveTemplate(*name);
            },
            engine::ui::ContentType::Alphanumeric);
    };
    if (!isContainer(entry->data->type)) {
        askName(false);
        return;
    }
    shell::MessageBoxScript::open(
        scene(),
        [askName](shell::MessageBoxScript::MessageBoxResult r) {
            // Any answer other than YES goes on to save the control alone; it does not cancel the
            // save.
            askName(r == shell::MessageBoxScript::MessageBoxResult::YES);
        },
        "This template may contains children control. Do you wish to save them too?",
        shell::MessageBoxScript::MessageBoxButtons::YesNo);
}

// Saves the selected control without its children. All changes are made to copies of the record
// and its block, so the control in the scene keeps its name, links and targets.
void templateGlobalManager::saveTemplate(const std::string& name)
{
    const GOInfos* entry = getFullControlData(Edit::contextualMenuParent.get());
    if (!entry) {
        engine::logError(kNoCtrlData);
        return;
    }
    CtrlPtr data = getTemplateData(*entry);
    CtrlPtr ctrl = data ? copyThroughXml(*data) : nullptr;
    if (!ctrl)
        return;
    ctrl->name = name;
    BlockPtr block;
    if (ctrl->actionBlockID != -1) {
        if (BlockPtr live = getActionBlock(ctrl->actionBlockID))
            block = copyThroughXml(*live);
        if (block) {
            // The list shares its pointer with block, so the cuts made through it show in the
            // block that is sent. Passing no template set keeps only this control's own ID as a
            // target.
            std::vector<BlockPtr> list { block };
            resetActionBlockCtrlIDs(*ctrl, nullptr, list);
        } else {
            // The block could not be found or copied, so the reference is cleared and the template
            // is sent with a null block.
            ctrl->actionBlockID = -1;
        }
    }
    cutContainerLinks(*ctrl);
    // Alone, the template can keep no link to another control.
    ctrl->linkedGOID = -1;
    auto* nl = networkLayer::NLStatic.load();
    if (!nl || !nl->sendSaveCtrlTemplate(*ctrl, block.get()))
        showMessage("Not connected: the template was not saved.");
}

void templateGlobalManager::saveTemplateWithChildren(const std::string& name)
{
    CtrlPtr ctrl;
    std::vector<CtrlPtr> children;
    std::vector<BlockPtr> ABList;
    if (!prepareDataForSavingTemplateWithChildren(name, true, ctrl, children, ABList))
        return;
    // Only the root is detached. The children keep their links to it and to each other, which is
    // what lets the group be rebuilt.
    cutContainerLinks(*ctrl);
    auto* nl = networkLayer::NLStatic.load();
    if (!nl || !nl->sendSaveCtrlTemplate(*ctrl, children, ABList)) {
        showMessage("Not connected: the template was not saved.");
        return;
    }
    showMessage("The saved control template will be displayed in the assembly classifier in the edit menu.");
}

// Fills ctrl, children and ABList with copies of the selected control, all its descendants and
// their blocks. IDs are not renumbered; with the flag set, references that leave the group are
// cut. On false the outputs may be partly filled and must not be used.
bool templateGlobalManager::prepareDataForSavingTemplateWithChildren(const std::string& name,
    bool isResetActionBlockControlIDs, CtrlPtr& ctrl, std::vector<CtrlPtr>& children,
    std::vector<BlockPtr>& ABList)
{
    updateChildDataTree();
    const GOInfos* entry = getFullControlData(Edit::contextualMenuParent.get());
    if (!entry) {
        engine::logError(kNoCtrlData);
        return false;
    }
    children.clear();
    ABList.clear();
    // A copy whose block is not in the project keeps no block reference.
    auto copyOf = [this, &ABList](const GOInfos& e) -> CtrlPtr {
        CtrlPtr data = getTemplateData(e);
        CtrlPtr c = data ? copyThroughXml(*data) : nullptr;
        if (!c || c->actionBlockID == -1)
            return c;
        BlockPtr live = getActionBlock(c->actionBlockID);
        BlockPtr copy = live ? copyThroughXml(*live) : nullptr;
        if (copy)
            ABList.push_back(std::move(copy));
        else
            c->actionBlockID = -1;
        return c;
    };
    ctrl = copyOf(*entry);
    if (!ctrl) {
        engine::logError(kNoCtrlData);
        return false;
    }
    // The root's ID goes in first, so a loop in the parent links ends and no control is copied
    // twice.
    std::unordered_set<std::int32_t> seen { entry->data->ID };
    std::deque<GOInfos> queue { *entry };
    while (!queue.empty()) {
        const GOInfos e = queue.front();
        queue.pop_front();
        // Breadth first, so a parent's copy comes before its children's: for panel 5 holding 6 and
        // 7, with 8 inside 6, the list is 6, 7, 8.
        for (GOInfos& c : getAllControlsWithParentID(e.data->ID)) {
            if (!seen.insert(c.data->ID).second)
                continue;
            if (CtrlPtr copy = copyOf(c))
                children.push_back(std::move(copy));
            // Queued even when its own copy failed, so its descendants are still collected.
            queue.push_back(std::move(c));
        }
    }
    if (isResetActionBlockControlIDs) {
        // Complete before the first cut, since each record is checked against the whole group,
        // root included. The pointers are shared, so the cuts land in ctrl and children
        // themselves.
        std::vector<CtrlPtr> all;
        all.reserve(children.size() + 1);
        all.push_back(ctrl);
        all.insert(all.end(), children.begin(), children.end());
        for (const CtrlPtr& r : all) {
            if (!resetActionBlockCtrlIDs(*r, &all, ABList))
                return false;
            resetPanelOwningIDs(*r, all);
        }
    }
    ctrl->name = name;
    ctrl->gameName = selectedGameName();
    return true;
}

// Cuts, in the copies of ctrl's block, each reference to a control outside the kept set, which is
// ctrl itself plus allTemplates when given. A control without a block succeeds at once; false
// means that ABList holds no block with its ID.
bool templateGlobalManager::resetActionBlockCtrlIDs(
    const templateCtrl& ctrl, const std::vector<CtrlPtr>* allTemplates, std::vector<BlockPtr>& ABList)
{
    if (ctrl.actionBlockID == -1)
        return true;
    std::unordered_set<std::int32_t> kept { ctrl.ID };
    if (allTemplates)
        for (const CtrlPtr& r : *allTemplates)
            if (r)
                kept.insert(r->ID);
    // Controls sharing a block each bring their own copy of it: every copy is cut, or one
    // would keep targets outside the set.
    bool found = false;
    for (const BlockPtr& b : ABList) {
        if (!b || b->ID != ctrl.actionBlockID)
            continue;
        found = true;
        std::vector<networkLayer::action*> actions;
        b->getAllActions(actions);
        for (networkLayer::action* a : actions) {
            // With 5 and 7 kept, targets 5, 9, 7 become 5, 7, and a value source of 9 becomes -1.
            // The action itself stays, even when no target is left.
            std::erase_if(a->targetID, [&kept](std::int32_t id) { return !kept.contains(id); });
            if (!kept.contains(a->valueFromControlID))
                a->valueFromControlID = -1;
        }
    }
    if (!found)
        engine::logError("Action block not found!");
    return found;
}

// Clears each link whose target is not in allTemplates and leaves the others as they are: in a
// group of 5 and 6, a link to 5 stays and a link to 12 becomes -1. Clearing one link does not
// affect the others.
void templateGlobalManager::resetPanelOwningIDs(templateCtrl& ctrl, const std::vector<CtrlPtr>& allTemplates)
{
    auto cut = [&allTemplates](std::int32_t& link) {
        if (link == -1)
            return;
        for (const CtrlPtr& r : allTemplates)
            if (r && r->ID == link)
                return;
        link = -1;
    };
    cut(ctrl.onPanelID);
    cut(ctrl.onSlider2DID);
    cut(ctrl.onMeshRenderer3DID);
    cut(ctrl.onMultiSwitchRendererID);
    // A panel's linked control outside the template would, once placed elsewhere, name
    // whichever control bears that number there.
    cut(ctrl.linkedGOID);
}
