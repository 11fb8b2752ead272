// The axis-curve editor: opening, snapshots, rows, adding, removing, moving, the plot.
#include "editors/AxisValueModifiers.h"

#include "actions/model/cubicValueModifier.h"
#include "actions/model/deadZoneValueModifier.h"
#include "actions/model/invertAxisZoneValueModifier.h"
#include "actions/model/linearValueModifier.h"
#include "actions/model/valueModifierManager.h"
#include "editors/AxisPlot.h"
#include "editors/SelectorPickers.h"
#include "editors/valueModifier.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Rounding.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "shell/MessageBoxScript.h"
#include "shell/PickerLayout.h"
#include "shell/PrefabManager.h"

#include <algorithm>

namespace editors {

using networkLayer::IValueModifier;
using networkLayer::valueModifierManager;

namespace {

// Edits the curve chains of an action block in place, with XML snapshots as the way back.
// LoadWindow takes the snapshots, binds the controls and calls ResetControl, which builds a row
// per curve of the chosen chain. Row callbacks add, remove or move curves in that chain and end in
// another ResetControl, while changes inside a row just request a redraw. Fitting the rows and
// drawing the plot wait for update. OK keeps what is in the block, Cancel restores the snapshots
// first, and both end in close, after which the handlers do nothing.
std::unique_ptr<pugi::xml_document> snapshot(const AxisValueModifiers::Chain& chain)
{
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_node root = doc->append_child("root");
    for (const auto& m : chain)
        if (m)
            valueModifierManager::serializeValueModifier(*m, root);
    return doc;
}

void restore(AxisValueModifiers::Chain& chain, const pugi::xml_document* doc)
{
    // The old curves are destroyed here, so pointers still held by rows are stale afterwards. A
    // null document leaves the chain empty, and nodes that yield no modifier are skipped.
    chain.clear();
    if (!doc)
        return;
    for (pugi::xml_node n : doc->child("root").children())
        if (auto m = valueModifierManager::deserializeValueModifier(n))
            chain.push_back(std::move(m));
}

bool isOn(const engine::Handle<engine::SceneObject>& h)
{
    engine::SceneObject* o = h.get();
    auto* t = o ? o->getComponent<engine::ui::Toggle>() : nullptr;
    return t && t->isOn();
}

AxisValueModifiers::Chain::iterator findIn(AxisValueModifiers::Chain& chain, const IValueModifier* ivm)
{
    // Addresses are compared and ivm is not dereferenced, so a caller may pass the pointer of a
    // curve that has already been erased.
    return std::find_if(chain.begin(), chain.end(), [ivm](const auto& m) { return m.get() == ivm; });
}

// These strings are both the labels in the picker and the keys makeModifier compares with; a label
// changed in one place alone would add nothing.
const std::vector<std::string> modifierEntries = { "Linear axis", "Curved axis", "Dead zone", "Invert zone" };

std::unique_ptr<IValueModifier> makeModifier(const std::string& entry)
{
    if (entry == "Linear axis")
        return std::make_unique<networkLayer::linearValueModifier>();
    if (entry == "Curved axis")
        return std::make_unique<networkLayer::cubicValueModifier>();
    if (entry == "Dead zone")
        return std::make_unique<networkLayer::deadZoneValueModifier>();
    if (entry == "Invert zone")
        return std::make_unique<networkLayer::invertAxisZoneValueModifier>();
    return nullptr;
}

} // namespace

void AxisValueModifiers::LoadWindow(std::shared_ptr<networkLayer::actionBlock> ABArg,
    std::shared_ptr<const networkLayer::templateCtrl> ctrlArg)
{
    AB = std::move(ABArg);
    ctrl = std::move(ctrlArg);
    closed_ = false;
    if (AB) {
        // The snapshots must be taken before any row exists, because rows write straight into
        // these chains.
        oldIVM1 = snapshot(AB->modifiersAxis1);
        oldIVM2 = snapshot(AB->modifiersAxis2);
        oldIVM3 = snapshot(AB->modifiersAxis3);
    }
    engine::SceneObject& root = *object();
    ContentPanel = engine::Handle<engine::SceneObject>(root.findPart("ContentPanel"));
    ImageAxisPlot = engine::Handle<engine::SceneObject>(root.findPart("ImageAxisPlot"));
    ImageAxisPlotImage = engine::Handle<engine::ui::Image>(
        ImageAxisPlot ? ImageAxisPlot->getComponent<engine::ui::Image>() : nullptr);
    ToggleAxis1 = engine::Handle<engine::SceneObject>(root.findPart("ToggleAxis1"));
    ToggleAxis2 = engine::Handle<engine::SceneObject>(root.findPart("ToggleAxis2"));
    ToggleAxis3 = engine::Handle<engine::SceneObject>(root.findPart("ToggleAxis3"));
    // Callbacks hold a handle rather than this, so one that fires after the window is gone finds
    // null and does nothing.
    engine::Handle<AxisValueModifiers> self(this);
    for (const auto* h : { &ToggleAxis1, &ToggleAxis2, &ToggleAxis3 })
        if (engine::SceneObject* o = h->get())
            if (auto* t = o->getComponent<engine::ui::Toggle>())
                t->onValueChanged.addListener([self](bool value) {
                    if (auto* w = self.get())
                        w->ToggleAxisChanged(value);
                });
    // Without a control the type is NULL_, which matches no case below, so all three axis toggles
    // stay as they are.
    const auto type = ctrl ? ctrl->type : networkLayer::ctrlType::NULL_;
    auto hide = [](const engine::Handle<engine::SceneObject>& h) {
        if (engine::SceneObject* o = h.get())
            o->setActive(false);
    };
    // The toggles left match the axes of the control: one for a 1D slider, two for a 2D slider or
    // an accelerometer. chosenChain reads the on state of a toggle, not whether it is visible.
    if (type == networkLayer::ctrlType::SLIDER_1D) {
        hide(ToggleAxis2);
        hide(ToggleAxis3);
    } else if (type == networkLayer::ctrlType::SLIDER_2D || type == networkLayer::ctrlType::ACCELERO) {
        hide(ToggleAxis3);
    }
    shell::bindButton(
        ContentPanel ? ContentPanel->findPart("AddButton") : nullptr, self, &AxisValueModifiers::AddClick);
    shell::bindButton(root.findPart("CancelButton"), self, &AxisValueModifiers::CancelClick);
    shell::bindButton(root.findPart("OKButton"), self, &AxisValueModifiers::OKClick);
    // Comes after the toggles are looked up, since chosenChain reads them to decide which chain to
    // show.
    ResetControl();
    shell::raiseWindow(root);
}

AxisValueModifiers::Chain* AxisValueModifiers::chosenChain() const
{
    if (!AB)
        return nullptr;
    if (isOn(ToggleAxis1))
        return &AB->modifiersAxis1;
    if (isOn(ToggleAxis2))
        return &AB->modifiersAxis2;
    if (isOn(ToggleAxis3))
        return &AB->modifiersAxis3;
    return nullptr;
}

void AxisValueModifiers::Clear()
{
    rows_.clear();
    engine::SceneObject* panel = ContentPanel.get();
    if (!panel)
        return;
    for (int i = 0; i < panel->childCount(); ++i) {
        engine::SceneObject* c = panel->child(i);
        // The add button shares the panel with the rows but is bound once in LoadWindow, so it has
        // to survive every rebuild.
        if (c->name() == "AddButton")
            continue;
        // Hiding takes effect at once, ahead of the destruction. The forward index walk relies on
        // destroy leaving the child in the panel for now; an immediate removal would make it skip
        // every second child.
        c->setActive(false);
        c->destroy();
    }
}

bool AxisValueModifiers::rowMayEdit(const IValueModifier* ivm, std::uint64_t build) const
{
    // The build number turns away rows of an earlier build even if their curve is still in the
    // chain: a row made in build 3 is refused once build_ is 4. The search below then covers a
    // curve erased within the same build.
    if (closed_ || build != build_ || !IVMListToUse)
        return false;
    return findIn(*IVMListToUse, ivm) != IVMListToUse->end();
}

void AxisValueModifiers::ResetControl()
{
    Clear();
    // Raised before the rows are made, so that old rows lose their right to edit and the new ones
    // capture the new number.
    ++build_;
    fitPending_ = true;
    Chain* chain = chosenChain();
    if (!chain)
        return;
    // Points into AB, which the window keeps alive through its shared pointer. With no toggle on,
    // the previous value stays.
    IVMListToUse = chain;
    engine::SceneObject* panel = ContentPanel.get();
    shell::PrefabManager* prefabs = shell::PrefabManager::PMStatic.get();
    if (panel && prefabs && prefabs->PanelValueModifier) {
        engine::Handle<AxisValueModifiers> self(this);
        const std::uint64_t build = build_;
        // Wraps a member function as a row callback that goes through the handle.
        auto call = [self](void (AxisValueModifiers::*op)(const IValueModifier*)) {
            return [self, op](IValueModifier* m) {
                if (auto* w = self.get())
                    (w->*op)(m);
            };
        };
        for (const auto& m : *chain) {
            engine::SceneObject* rowObject = prefabs->PanelValueModifier.instantiate(scene());
            auto* row = rowObject ? rowObject->getComponent<valueModifier>() : nullptr;
            if (!row) {
                if (rowObject)
                    rowObject->destroy();
                engine::logError("The curve row template has no row script.");
                // The same template serves every curve, so the loop stops after one log line
                // instead of repeating it per curve.
                break;
            }
            rowObject->setParent(panel, false);
            rowObject->setAsLastSibling();
            rowObject->setActive(true);
            rows_.emplace_back(row);
            row->LoadPanel(
                m.get(),
                [self] {
                    if (auto* w = self.get())
                        w->updateGraph();
                },
                call(&AxisValueModifiers::RemoveIVM), call(&AxisValueModifiers::AddIVM),
                call(&AxisValueModifiers::moveUpIVM), call(&AxisValueModifiers::moveDownIVM),
                [self, build](const IValueModifier* ivm) {
                    auto* w = self.get();
                    return w && w->rowMayEdit(ivm, build);
                });
        }
    } else if (!chain->empty()) {
        engine::logError("No curve row template: the curves are not shown.");
    }
    updateGraph();
}

std::vector<valueModifier*> AxisValueModifiers::rows() const
{
    std::vector<valueModifier*> out;
    for (const auto& r : rows_)
        if (auto* row = r.get())
            out.push_back(row);
    return out;
}

void AxisValueModifiers::ToggleAxisChanged(bool value)
{
    // Switching axes can report both a toggle going off and one going on; rebuilding for the
    // latter alone avoids doing the work twice.
    if (value && !closed_)
        ResetControl();
}

void AxisValueModifiers::updateGraph()
{
    updateTexture = true;
    if (engine::Engine* e = engine())
        e->requestNextFrame();
}

void AxisValueModifiers::AddClick()
{
    AddIVM(nullptr);
}

void AxisValueModifiers::AddIVM(const IValueModifier* ivm)
{
    if (closed_ || !chosenChain())
        return;
    engine::Handle<AxisValueModifiers> self(this);
    shell::SelectorScript* picker = openPicker(
        scene(), "Select value modifier type", modifierEntries, {},
        [self, ivm](std::vector<std::string> chosen) {
            auto* w = self.get();
            if (w && !chosen.empty())
                w->insertModifier(ivm, chosen.front());
        },
        shell::SelectorScript::selectionMode::SINGLE);
    // Tracked so that onDestroy can close a picker that is still open.
    if (picker)
        owned_.track(picker->object());
}

void AxisValueModifiers::insertModifier(const IValueModifier* after, const std::string& entry)
{
    if (closed_ || !IVMListToUse)
        return;
    // This is the chain shown when the choice arrives, not when the picker opened. After an axis
    // switch in between, a curve of the old chain is not found and nothing is added, while a null
    // position means the top of the new chain.
    Chain& chain = *IVMListToUse;
    if (chain.size() >= networkLayer::actionBlock::maxModifiersPerAxis) {
        engine::logWarning("An axis holds at most "
            + std::to_string(networkLayer::actionBlock::maxModifiersPerAxis) + " curves: no curve added.");
        return;
    }
    auto made = makeModifier(entry);
    if (!made)
        return;
    if (!after) {
        chain.insert(chain.begin(), std::move(made));
    } else {
        auto it = findIn(chain, after);
        // The curve it was to follow has gone meanwhile.
        if (it == chain.end())
            return;
        // Inserting N after A turns [A, B] into [A, N, B]; a null position gives [N, A, B].
        chain.insert(it + 1, std::move(made));
    }
    ResetControl();
}

void AxisValueModifiers::RemoveIVM(const IValueModifier* ivm)
{
    if (closed_ || !IVMListToUse)
        return;
    auto it = findIn(*IVMListToUse, ivm);
    // Erasing destroys the curve, so ivm must not be dereferenced from here on. The rows are
    // rebuilt even when it was not found.
    if (it != IVMListToUse->end())
        IVMListToUse->erase(it);
    ResetControl();
}

void AxisValueModifiers::moveUpIVM(const IValueModifier* ivm)
{
    if (closed_ || !IVMListToUse)
        return;
    auto it = findIn(*IVMListToUse, ivm);
    if (it == IVMListToUse->end() || it == IVMListToUse->begin())
        return;
    // Swaps the owning pointers, so the curves keep their addresses: moving C up turns [A, B, C]
    // into [A, C, B].
    std::iter_swap(it, it - 1);
    ResetControl();
}

void AxisValueModifiers::moveDownIVM(const IValueModifier* ivm)
{
    if (closed_ || !IVMListToUse)
        return;
    auto it = findIn(*IVMListToUse, ivm);
    // The end test has to come first, because it + 1 is not valid on the end iterator.
    if (it == IVMListToUse->end() || it + 1 == IVMListToUse->end())
        return;
    std::iter_swap(it, it + 1);
    ResetControl();
}

void AxisValueModifiers::OKClick()
{
    // Nothing needs to be written back: the rows have been editing the block's own curves.
    if (!closed_)
        close();
}

void AxisValueModifiers::CancelClick()
{
    if (closed_)
        return;
    if (AB) {
        // Restoring replaces the curve objects while the rows still point at the old ones, so
        // close has to follow directly.
        restore(AB->modifiersAxis1, oldIVM1.get());
        restore(AB->modifiersAxis2, oldIVM2.get());
        restore(AB->modifiersAxis3, oldIVM3.get());
    }
    close();
}

void AxisValueModifiers::close()
{
    // Set before destroy, so callbacks that still arrive during teardown are refused. Raising
    // build_ and clearing the chain pointer make rowMayEdit fail on those grounds too.
    closed_ = true;
    ++build_;
    IVMListToUse = nullptr;
    object()->destroy();
}

void AxisValueModifiers::redrawPlot()
{
    // Cleared before the checks, so a missing plot area does not cause a retry each frame; the
    // next request sets it again.
    updateTexture = false;
    engine::SceneObject* area = ImageAxisPlot.get();
    engine::ui::Image* image = ImageAxisPlotImage.get();
    if (!area || !image || !area->rectTransform())
        return;
    const engine::Rect r = area->rectTransform()->rect();
    // An area that rounds to zero in either direction makes makePlotSprite return null, and the
    // image is then given no sprite.
    const int W = engine::roundHalfEvenToInt(r.width());
    const int H = engine::roundHalfEvenToInt(r.height());
    // The image's previous sprite, and with it the previous texture, goes here.
    image->setSprite(AxisPlot::makePlotSprite(W, H, chosenChain()));
}

void AxisValueModifiers::start()
{
    if (auto* c = getComponent<engine::Canvas>())
        c->setOverrideSorting(true);
}

void AxisValueModifiers::onRectTransformDimensionsChange()
{
    if (!closed_)
        updateGraph();
}

void AxisValueModifiers::update()
{
    if (fitPending_) {
        // One flag covers several rebuilds within a frame, which are then fitted once.
        fitPending_ = false;
        if (engine::SceneObject* panel = ContentPanel.get())
            shell::fitContentToRows(*panel);
    }
    if (updateTexture && !closed_)
        redrawPlot();
}

} // namespace editors
