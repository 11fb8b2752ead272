// The macro editor: opening on a copy, the trigger panel, the root list, OK, Cancel and the
// forced close. The node operations are in macroEditorNodes.cpp.
#include "editors/macroEditor.h"

#include "controls/Edit.h"
#include "documents/template_.h"
#include "editors/IActionSubWindows.h"
#include "editors/PanelActionNode.h"
#include "editors/actionNames.h"
#include "editors/macroEditorLayout.h"
#include "editors/valueInputs.h"
#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "project/templateGlobalManager.h"
#include "shell/InputParsing.h"
#include "shell/MessageBoxScript.h"
#include "shell/SelectorScript.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace editors {

using networkLayer::actionNode;
using networkLayer::actionTrigger;
using networkLayer::ctrlType;
using networkLayer::joyCtrlMode;
using networkLayer::NotSupportedError;

namespace {

// Sets a flag for the length of a scope, whichever way it is left.
class flagScope {
public:
    explicit flagScope(bool& flag)
        : flag_(flag)
    {
        flag_ = true;
    }
    ~flagScope() { flag_ = false; }
    flagScope(const flagScope&) = delete;
    flagScope& operator=(const flagScope&) = delete;

private:
    bool& flag_;
};

template <class T> engine::Handle<T> partOf(engine::SceneObject& root, const std::string& name)
{
    engine::SceneObject* o = root.findPart(name);
    return engine::Handle<T>(o ? o->getComponent<T>() : nullptr);
}

engine::Handle<engine::SceneObject> objectPart(engine::SceneObject& root, const std::string& name)
{
    return engine::Handle<engine::SceneObject>(root.findPart(name));
}

void show(const engine::Handle<engine::SceneObject>& o, bool on)
{
    if (auto* p = o.get())
        p->setActive(on);
}

template <class T> void showPart(const engine::Handle<T>& c, bool on)
{
    if (auto* p = c.get())
        p->object()->setActive(on);
}

// The label of a button: the text of its first child.
engine::ui::Text* buttonText(engine::SceneObject* button)
{
    if (!button || button->childCount() == 0)
        return nullptr;
    return button->child(0)->getComponent<engine::ui::Text>();
}

// The first text among the descendants.
engine::ui::Text* firstText(engine::SceneObject* o)
{
    return o ? o->getComponentInChildren<engine::ui::Text>(true) : nullptr;
}

std::string formatF3(float v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    return buf;
}

void setField(const engine::Handle<engine::ui::InputField>& f, const std::string& text)
{
    if (auto* p = f.get())
        p->setTextWithoutNotify(text);
}

templateGlobalManager* manager()
{
    return templateGlobalManager::TGMStatic.load();
}

// The mode of a new block for the control type and the project's bits. A mouse pad gets MOUSE
// where other controls get KEYBOARD: the keyboard mode sends nothing for it.
joyCtrlMode newBlockMode(std::int32_t bits, ctrlType CT)
{
    const auto t = static_cast<std::int32_t>(CT);
    const bool notKeyboard = CT == ctrlType::SLIDER_1D || CT == ctrlType::SLIDER_2D || CT == ctrlType::POV
        || CT == ctrlType::MULTI_AXIS_SLIDER || CT == ctrlType::ACCELERO || CT == ctrlType::GAUGE
        || CT == ctrlType::INVENTORY_BLOCKS;
    if ((bits & 4) != 0 && (!notKeyboard || t > 14))
        return CT == ctrlType::MOUSE_PAD ? joyCtrlMode::MOUSE : joyCtrlMode::KEYBOARD;
    if ((bits & 1) != 0 && CT != ctrlType::INVENTORY_BLOCKS && CT != ctrlType::MOUSE_PAD)
        return joyCtrlMode::VJOY;
    if ((bits & 2) != 0)
        return joyCtrlMode::TARVIC;
    throw NotSupportedError("Unknown joystick mode");
}

int valueCount(ctrlType CT)
{
    switch (CT) {
    case ctrlType::SLIDER_2D:
    case ctrlType::ACCELERO:
        return 2;
    case ctrlType::MULTI_AXIS_SLIDER:
        return 3;
    default:
        return 1;
    }
}

} // namespace

// ---- Opening.

void macroEditor::init()
{
    if (initialized)
        return;
    initialized = true;
    PM = shell::PrefabManager::PMStatic;
    engine::SceneObject& root = *object();
    engine::Handle<macroEditor> self(this);
    ButtonCurrentTrigger = objectPart(root, "ButtonCurrentTrigger");
    ButtonCurrentTriggerText = engine::Handle<engine::ui::Text>(buttonText(ButtonCurrentTrigger.get()));
    ButtonAddActionNodeEmpty = objectPart(root, "ButtonAddActionNodeEmpty");
    ContentPanelActionNodes = objectPart(root, "ContentPanelActionNodes");
    ButtonAxis = objectPart(root, "ButtonAxis");
    ButtonSetters = objectPart(root, "ButtonSetters");
    ButtonTriggerGate1 = objectPart(root, "ButtonTriggerGate1");
    ButtonTriggerGate2 = objectPart(root, "ButtonTriggerGate2");
    ToggleMultiValue = partOf<engine::ui::Toggle>(root, "ToggleMultiValue");
    PanelTriggerValue1 = objectPart(root, "PanelTriggerValue1");
    PanelTriggerValue23 = objectPart(root, "PanelTriggerValue23");
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        PanelTriggerBetween[i] = objectPart(root, "PanelTriggerBetween" + n);
        PanelTriggerMore[i] = objectPart(root, "PanelTriggerMore" + n);
        PanelTriggerLess[i] = objectPart(root, "PanelTriggerLess" + n);
        PanelTriggerEquals[i] = objectPart(root, "PanelTriggerEquals" + n);
        InputFieldTriggerBetweenMore[i]
            = partOf<engine::ui::InputField>(root, "InputFieldTriggerBetweenMore" + n);
        InputFieldTriggerBetweenLess[i]
            = partOf<engine::ui::InputField>(root, "InputFieldTriggerBetweenLess" + n);
        InputFieldTriggerMore[i] = partOf<engine::ui::InputField>(root, "InputFieldTriggerMore" + n);
        InputFieldTriggerLess[i] = partOf<engine::ui::InputField>(root, "InputFieldTriggerLess" + n);
        InputFieldTriggerEquals[i] = partOf<engine::ui::InputField>(root, "InputFieldTriggerEquals" + n);
        TextTriggerValue[i] = partOf<engine::ui::Text>(root, "TextTriggerValue" + n);
        ToggleTriggerValueEnable[i] = partOf<engine::ui::Toggle>(root, "ToggleTriggerValueEnable" + n);
        ToggleOriginalValue[i] = partOf<engine::ui::Toggle>(root, "ToggleOriginalValue" + n);

        auto onEnd = [self](void (macroEditor::*h)(int, const std::string&), int index) {
            return [self, h, index](const std::string& text) {
                if (auto* e = self.get())
                    guarded("Macro editor", [&] { (e->*h)(index, text); });
            };
        };
        for (auto* f : { InputFieldTriggerBetweenMore[i].get(), InputFieldTriggerMore[i].get() })
            if (f)
                f->onEndEdit.addListener(onEnd(&macroEditor::setMin, i));
        for (auto* f : { InputFieldTriggerBetweenLess[i].get(), InputFieldTriggerLess[i].get() })
            if (f)
                f->onEndEdit.addListener(onEnd(&macroEditor::setMax, i));
        if (auto* f = InputFieldTriggerEquals[i].get())
            f->onEndEdit.addListener(onEnd(&macroEditor::setEquals, i));
        if (auto* t = ToggleTriggerValueEnable[i].get())
            t->onValueChanged.addListener([self, i](bool on) {
                if (auto* e = self.get())
                    e->enableValue(i, on);
            });
        if (auto* t = ToggleOriginalValue[i].get())
            t->onValueChanged.addListener([self, i](bool on) {
                if (auto* e = self.get())
                    e->originalValue(i, on);
            });
    }
    auto bind = [&](engine::SceneObject* part, void (macroEditor::*h)()) {
        if (auto* b = part ? part->getComponent<engine::ui::Button>() : nullptr)
            b->onClick.addListener([self, h] {
                if (auto* e = self.get())
                    guarded("Macro editor", [&] { (e->*h)(); });
            });
    };
    bind(ButtonCurrentTrigger.get(), &macroEditor::ButtonCurrentTriggerClick);
    bind(ButtonAddActionNodeEmpty.get(), static_cast<void (macroEditor::*)()>(&macroEditor::addActionNode));
    bind(ButtonTriggerGate1.get(), &macroEditor::displayGateMode);
    bind(ButtonTriggerGate2.get(), &macroEditor::changeGateMode);
}

networkLayer::templateType macroEditor::projectBits()
{
    templateGlobalManager* TGM = manager();
    return TGM ? TGM->getCurrentTemplateType() : static_cast<networkLayer::templateType>(0);
}

void macroEditor::loadWindow(std::shared_ptr<networkLayer::templateCtrl> ctrlArg)
{
    instance_ = engine::Handle<macroEditor>(this);
    closeSubWindows();
    opened_ = false;
    ++opening_;
    if (!initialized)
        init();
    flagScope busy(loading);
    ctrl = std::move(ctrlArg);
    AB.reset();
    ++rowEpoch_;
    currentlyEditedAN = nullptr;
    madeAtOpening_ = false;
    if (!ctrl) {
        engine::logWarning("Macro editor: no control to edit.");
        return;
    }
    templateGlobalManager* TGM = manager();
    hadProject_ = TGM && TGM->currentlyLoadedTemplate;
    openedFor_ = hadProject_ ? TGM->currentlyLoadedTemplate : nullptr;
    editModeAtOpening_ = Edit::editMode.load();
    guarded("Macro editor", [&] {
        std::shared_ptr<networkLayer::actionBlock> stored
            = TGM && hadProject_ ? TGM->getActionBlock(ctrl->actionBlockID) : nullptr;
        if (stored) {
            AB = stored->copy();
        } else {
            const joyCtrlMode mode = newBlockMode(static_cast<std::int32_t>(projectBits()), ctrl->type);
            engine::Handle<macroEditor> self(this);
            const std::uint64_t opening = opening_;
            auto IDSlot = std::make_shared<std::int32_t>(-1);
            std::shared_ptr<networkLayer::actionBlock> made
                = networkLayer::actionBlock::createBasic(ctrl->type, mode, false, [self, opening, IDSlot] {
                      if (auto* e = self.get())
                          e->reloadMadeBlock(*IDSlot, opening);
                  });
            *IDSlot = made->ID;
            // The project holds the made block, never edited again; the editor works on a copy.
            TGM->appendActionBlock(made);
            ctrl->actionBlockID = made->ID;
            AB = made->copy();
            madeAtOpening_ = true;
        }
        if (!AB)
            throw std::runtime_error("the block could not be copied");
        opened_ = true;
        currentlyEditedAN = AB->children.empty() ? nullptr : AB->children.front().get();
        applyButtonsForType();
        loadCurrentActionNode();
    });
}

void macroEditor::applyButtonsForType()
{
    const ctrlType CT = ctrl->type;
    show(ButtonAxis, CT == ctrlType::SLIDER_1D || CT == ctrlType::SLIDER_2D || CT == ctrlType::ACCELERO);
    show(ButtonSetters,
        !(CT == ctrlType::BUTTON || CT == ctrlType::ACCELERO || CT == ctrlType::PAD8
            || CT == ctrlType::SAFETY_BUTTON || CT == ctrlType::MESH_HOLDER));
}

void macroEditor::reloadMadeBlock(std::int32_t ID, std::uint64_t opening)
{
    // The kind picker of a new keyboard control has swapped a filled block in for the one made
    // at this opening: edit a fresh copy of it.
    if (!opened_ || opening != opening_ || !madeAtOpening_ || projectGone())
        return;
    templateGlobalManager* TGM = manager();
    std::shared_ptr<networkLayer::actionBlock> stored = TGM ? TGM->getActionBlock(ID) : nullptr;
    if (!stored)
        return;
    std::shared_ptr<networkLayer::actionBlock> fresh = stored->copy();
    if (!fresh)
        return;
    AB = std::move(fresh);
    ++rowEpoch_;
    currentlyEditedAN = AB->children.empty() ? nullptr : AB->children.front().get();
    guarded("Macro editor", [&] { loadCurrentActionNode(); });
}

// ---- Drawing.

void macroEditor::Clear()
{
    ++rowEpoch_;
    if (auto* panel = ContentPanelActionNodes.get())
        for (engine::SceneObject* c : panel->children())
            if (c->name() != "ButtonAddActionNodeEmpty")
                c->destroy();
}

void macroEditor::loadCurrentActionNode()
{
    engine::SceneObject* panel = ContentPanelActionNodes.get();
    // Rows that show a node of the same block stay and move: a node operation rebuilds only
    // the rows of the nodes it made. Every other row goes.
    std::unordered_map<const actionNode*, engine::SceneObject*> kept;
    if (panel)
        for (engine::SceneObject* c : panel->children()) {
            if (c->name() == "ButtonAddActionNodeEmpty" || c->isDestroyPending())
                continue;
            auto* row = c->getComponent<PanelActionNode>();
            if (row && row->rowEpoch == rowEpoch_ && row->AN && !kept.contains(row->AN))
                kept.emplace(row->AN, c);
            else
                c->destroy();
        }
    try {
        setTriggerData();
    } catch (...) {
        for (auto& [node, row] : kept)
            row->destroy();
        throw;
    }
    shell::PrefabManager* prefabs = PM.get();
    if (!prefabs || !panel || !AB) {
        for (auto& [node, row] : kept)
            row->destroy();
        return;
    }
    engine::Handle<macroEditor> self(this);
    engine::Scene& scene = object()->scene();
    std::vector<engine::SceneObject*> order;
    for (engine::SceneObject* c : panel->children())
        if (c->name() == "ButtonAddActionNodeEmpty")
            order.push_back(c);
    auto finish = [&] {
        for (auto& [node, row] : kept)
            row->destroy();
        for (engine::SceneObject* c : panel->children())
            if (std::find(order.begin(), order.end(), c) == order.end())
                order.push_back(c);
        panel->reorderChildren(order);
        fitContent();
    };
    for (actionNode* n = currentlyEditedAN; n;
         n = n->children.empty() ? nullptr : n->children.front().get()) {
        if (auto it = kept.find(n); it != kept.end()) {
            order.push_back(it->second);
            kept.erase(it);
            continue;
        }
        if (!prefabs->PanelActionNode) {
            engine::logWarning("Macro editor: no template for the node rows.");
            break;
        }
        engine::SceneObject* rowObject = prefabs->PanelActionNode.instantiate(scene);
        auto* row = rowObject ? rowObject->getComponent<PanelActionNode>() : nullptr;
        if (!row) {
            if (rowObject)
                rowObject->destroy();
            break;
        }
        auto op = [self](void (macroEditor::*h)(actionNode*)) {
            return [self, h](actionNode* node) {
                if (auto* e = self.get())
                    guarded("Macro editor", [&] { (e->*h)(node); });
            };
        };
        row->rowEpoch = rowEpoch_;
        row->loadControl(n, ctrl->type,
            op(static_cast<void (macroEditor::*)(actionNode*)>(&macroEditor::addActionNode)),
            op(&macroEditor::removeActionNode), this, op(&macroEditor::moveActionNodeUp),
            op(&macroEditor::moveActionNodeDown));
        rowObject->setParent(panel, false);
        order.push_back(rowObject);
    }
    finish();
}

void macroEditor::fitContent()
{
    engine::SceneObject* panel = ContentPanelActionNodes.get();
    if (!panel)
        return;
    const float height = macroLayout::stackRows(*panel, 5);
    auto* rt = panel->rectTransform();
    rt->setSizeDelta({ rt->sizeDelta().x, height });
}

void macroEditor::setTriggerData()
{
    show(ButtonTriggerGate1, false);
    show(ButtonTriggerGate2, false);
    if (auto* t = ToggleMultiValue.get()) {
        t->setIsOnWithoutNotify(false);
        t->object()->setActive(false);
    }
    show(PanelTriggerValue1, false);
    for (int i = 0; i < 3; ++i) {
        for (auto* p :
            { &PanelTriggerBetween[i], &PanelTriggerMore[i], &PanelTriggerLess[i], &PanelTriggerEquals[i] })
            show(*p, false);
        showPart(TextTriggerValue[i], false);
        showPart(ToggleTriggerValueEnable[i], false);
        showPart(ToggleOriginalValue[i], false);
    }
    if (!currentlyEditedAN) {
        if (auto* t = ButtonCurrentTriggerText.get())
            t->setText("Click to create a trigger");
        show(ButtonCurrentTrigger, true);
        show(ButtonAddActionNodeEmpty, false);
        return;
    }
    actionNode& R = *currentlyEditedAN;
    if (auto* t = ButtonCurrentTriggerText.get())
        t->setText(convertANTriggerTypeToString(R.trigger));
    show(ButtonCurrentTrigger, true);
    show(ButtonAddActionNodeEmpty, true);

    std::array<engine::Handle<engine::SceneObject>, 3>* panels = nullptr;
    switch (R.trigger) {
    case actionTrigger::VALUE_MORE_THAN:
        panels = &PanelTriggerMore;
        break;
    case actionTrigger::VALUE_LESS_THAN:
        panels = &PanelTriggerLess;
        break;
    case actionTrigger::VALUE_BETWEEN:
        panels = &PanelTriggerBetween;
        break;
    case actionTrigger::VALUE_EQUALS_INT:
        panels = &PanelTriggerEquals;
        break;
    default:
        return;
    }
    const float mins[3] { R.minValue1, R.minValue2, R.minValue3 };
    const float maxs[3] { R.maxValue1, R.maxValue2, R.maxValue3 };
    const std::int32_t equals[3] { R.equalsValue1, R.equalsValue2, R.equalsValue3 };
    const bool compare[3] { R.compareValue1, R.compareValue2, R.compareValue3 };
    const bool original[3] { R.useOriginalValue1, R.useOriginalValue2, R.useOriginalValue3 };
    const int count = valueCount(ctrl ? ctrl->type : ctrlType::NULL_);
    show(PanelTriggerValue1, true);
    static const char* const labels[3] { "X:", "Y:", "Z:" };
    for (int i = 0; i < count; ++i) {
        show((*panels)[i], true);
        setField(InputFieldTriggerMore[i], formatF3(mins[i]));
        setField(InputFieldTriggerBetweenMore[i], formatF3(mins[i]));
        setField(InputFieldTriggerLess[i], formatF3(maxs[i]));
        setField(InputFieldTriggerBetweenLess[i], formatF3(maxs[i]));
        setField(InputFieldTriggerEquals[i], shell::formatD(equals[i]));
        for (auto [toggle, on] : { std::pair { &ToggleTriggerValueEnable[i], compare[i] },
                 std::pair { &ToggleOriginalValue[i], original[i] } })
            if (auto* t = toggle->get()) {
                t->setIsOnWithoutNotify(on);
                t->object()->setActive(true);
            }
        if (count > 1)
            if (auto* t = TextTriggerValue[i].get()) {
                t->setText(labels[i]);
                t->object()->setActive(true);
            }
    }
    if (count < 2)
        return;
    showPart(ToggleMultiValue, true);
    const bool isAnd = R.valueCompareGateType == networkLayer::valueComparerGateType::AND;
    if (auto* t = firstText(ButtonTriggerGate1.get()))
        t->setText(isAnd ? "AND" : "OR");
    if (auto* t = firstText(ButtonTriggerGate2.get()))
        t->setText(isAnd ? "OR" : "AND");
    show(ButtonTriggerGate1, true);
}

// ---- Value gates.

void macroEditor::setMin(int i, const std::string& text)
{
    if (loading || !currentlyEditedAN || i < 0 || i > 2)
        return;
    float* fields[3] { &currentlyEditedAN->minValue1, &currentlyEditedAN->minValue2,
        &currentlyEditedAN->minValue3 };
    const unitValue v = readUnitValue(text);
    *fields[i] = v.value;
    if (v.message)
        tell(object()->scene(), v.message);
}

void macroEditor::setMax(int i, const std::string& text)
{
    if (loading || !currentlyEditedAN || i < 0 || i > 2)
        return;
    float* fields[3] { &currentlyEditedAN->maxValue1, &currentlyEditedAN->maxValue2,
        &currentlyEditedAN->maxValue3 };
    const unitValue v = readUnitValue(text);
    *fields[i] = v.value;
    if (v.message)
        tell(object()->scene(), v.message);
}

void macroEditor::setEquals(int i, const std::string& text)
{
    if (loading || !currentlyEditedAN || i < 0 || i > 2)
        return;
    std::int32_t* fields[3] { &currentlyEditedAN->equalsValue1, &currentlyEditedAN->equalsValue2,
        &currentlyEditedAN->equalsValue3 };
    const std::optional<std::int32_t> v = parseWholeNumber(text);
    *fields[i] = v.value_or(0);
    if (!v)
        tell(object()->scene(), "The input value must be a integer value.");
}

void macroEditor::enableValue(int i, bool on)
{
    if (loading || !currentlyEditedAN || i < 0 || i > 2)
        return;
    bool* fields[3] { &currentlyEditedAN->compareValue1, &currentlyEditedAN->compareValue2,
        &currentlyEditedAN->compareValue3 };
    *fields[i] = on;
}

void macroEditor::originalValue(int i, bool on)
{
    if (loading || !currentlyEditedAN || i < 0 || i > 2)
        return;
    bool* fields[3] { &currentlyEditedAN->useOriginalValue1, &currentlyEditedAN->useOriginalValue2,
        &currentlyEditedAN->useOriginalValue3 };
    *fields[i] = on;
}

void macroEditor::displayGateMode()
{
    if (auto* g = ButtonTriggerGate2.get())
        g->setActive(!g->activeSelf());
}

void macroEditor::changeGateMode()
{
    if (!currentlyEditedAN)
        return;
    auto* label = firstText(ButtonTriggerGate2.get());
    const std::string word = label ? label->text() : std::string();
    networkLayer::valueComparerGateType gate;
    if (word == "AND")
        gate = networkLayer::valueComparerGateType::AND;
    else if (word == "OR")
        gate = networkLayer::valueComparerGateType::OR;
    else
        throw NotSupportedError("Gate mode not supported");
    const bool isAnd = gate == networkLayer::valueComparerGateType::AND;
    if (auto* t = firstText(ButtonTriggerGate1.get()))
        t->setText(isAnd ? "AND" : "OR");
    if (label)
        label->setText(isAnd ? "OR" : "AND");
    currentlyEditedAN->valueCompareGateType = gate;
    show(ButtonTriggerGate2, false);
}

// ---- The root list.

macroEditor::Records macroEditor::getAllTriggerSDB()
{
    Records out;
    for (const std::string& name : getAllTriggerStrings())
        out.push_back(
            std::make_shared<selectorDataTypes::selectorDataBlock>(name, std::any(), false, std::nullopt));
    return out;
}

macroEditor::Records macroEditor::getCurrentlyActiveTriggersSDB() const
{
    Records out;
    if (!AB)
        return out;
    for (const auto& root : AB->children)
        out.push_back(std::make_shared<selectorDataTypes::selectorDataBlock>(triggerName(root->trigger),
            std::any(root.get()), root.get() == currentlyEditedAN, root->triggerComments));
    return out;
}

void macroEditor::ButtonCurrentTriggerClick()
{
    if (!AB)
        return;
    engine::SceneObject* w
        = makeWindow(PM ? PM->SelectorActivatorShadingPanel : shell::ObjectTemplate {}, "root list");
    auto* picker = w ? w->getComponent<SelectorActivatorScript>() : nullptr;
    if (!picker)
        return;
    engine::Handle<macroEditor> self(this);
    std::weak_ptr<networkLayer::actionBlock> forBlock = AB;
    auto active = std::make_shared<Records>(getCurrentlyActiveTriggersSDB());
    picker->LoadSelector(
        "Triggers", std::make_shared<Records>(getAllTriggerSDB()), active,
        [self, forBlock](const Records& act, const Records& picked) {
            auto* e = self.get();
            if (e && e->AB && e->AB == forBlock.lock())
                guarded("Macro editor", [&] { e->triggersSet(act, picked); });
        },
        nullptr, nullptr, SelectorActivatorScript::selectionMode::SINGLE, true);
}

void macroEditor::triggersSet(const Records& activeTriggers, const Records& selectedTriggers)
{
    if (!AB)
        return;
    // A name outside the table ends the answer before anything has changed.
    for (const auto& record : activeTriggers)
        if (record && !std::any_cast<actionNode*>(&record->tag))
            (void)getActionTriggerFromString(record->display);
    flagScope busy(loading);
    // The old roots leave the list first: a kept root moves back, one entry activated again
    // gets a copy of its own, and the roots no entry names are freed here, once.
    ++rowEpoch_;
    std::vector<std::unique_ptr<actionNode>> old = std::move(AB->children);
    AB->children.clear();
    std::vector<const actionNode*> placed;
    const auto selected = selectedTriggers.empty() ? nullptr : selectedTriggers.front();
    actionNode* current = nullptr;
    for (const auto& record : activeTriggers) {
        if (!record)
            continue;
        std::unique_ptr<actionNode> node;
        actionNode* const* tagged = std::any_cast<actionNode*>(&record->tag);
        if (tagged && *tagged) {
            auto it = std::find_if(old.begin(), old.end(), [&](const auto& n) { return n.get() == *tagged; });
            if (it != old.end()) {
                node = std::move(*it);
            } else if (std::find(placed.begin(), placed.end(), *tagged) != placed.end()) {
                auto doc = (*tagged)->ToXml();
                node = actionNode::FromXml(doc.get());
                if (!node) {
                    engine::logWarning(
                        "Macro editor: a trigger listed twice is too large to copy; kept once.");
                    continue;
                }
            }
        }
        if (node) {
            node->triggerComments = record->comments;
        } else {
            node = std::make_unique<actionNode>();
            node->trigger = getActionTriggerFromString(record->display);
            node->triggerComments = record->comments;
            record->tag = std::any(node.get());
        }
        actionNode* raw = node.get();
        placed.push_back(raw);
        AB->children.push_back(std::move(node));
        if (!current && record == selected)
            current = raw;
    }
    AB->resetActionNodeParentHood();
    currentlyEditedAN = current ? current : (AB->children.empty() ? nullptr : AB->children.front().get());
    loadCurrentActionNode();
}

// ---- Sub-windows.

engine::SceneObject* macroEditor::makeWindow(const shell::ObjectTemplate& t, const char* what)
{
    if (!t) {
        engine::logWarning(std::string("Macro editor: no template for the ") + what + " window.");
        return nullptr;
    }
    engine::SceneObject* root = t.instantiate(object()->scene());
    if (root)
        trackWindow(root);
    return root;
}

void macroEditor::modifySettersClick()
{
    if (!AB || !ctrl)
        return;
    engine::SceneObject* w = makeWindow(PM ? PM->SettersShadingPanel : shell::ObjectTemplate {}, "setter");
    if (!w)
        return;
    auto* editor = w->getComponentInChildren<ISetterWindow>(true);
    if (!editor) {
        engine::logWarning("Macro editor: the setter window has no editor.");
        w->destroy();
        return;
    }
    shell::raiseWindow(*w);
    editor->loadWindow(AB, ctrl->type);
}

void macroEditor::modifyAxisClick()
{
    if (!AB || !ctrl)
        return;
    engine::SceneObject* w
        = makeWindow(PM ? PM->AxisValueModifierShadingPanel : shell::ObjectTemplate {}, "axis-curve");
    if (!w)
        return;
    auto* editor = w->getComponentInChildren<IAxisCurveWindow>(true);
    if (!editor) {
        engine::logWarning("Macro editor: the axis-curve window has no editor.");
        w->destroy();
        return;
    }
    shell::raiseWindow(*w);
    editor->LoadWindow(AB, ctrl);
}

void macroEditor::trackWindow(engine::SceneObject* window)
{
    std::erase_if(subWindows_, [](const auto& h) { return !h; });
    if (window)
        subWindows_.emplace_back(window);
}

void macroEditor::closeSubWindows()
{
    for (auto& h : subWindows_)
        if (engine::SceneObject* w = h.get()) {
            // The key picker is kept for the run: hidden, never destroyed.
            auto* cached = w->getComponent<shell::SelectorScript>();
            if (cached && cached->nameInCache)
                cached->CancelClick();
            else
                w->destroy();
        }
    subWindows_.clear();
    if (pickPending_) {
        pickPending_ = false;
        Edit::pickMode = false;
        Edit::setPickCallback(nullptr);
    }
}

void macroEditor::beginPick(std::function<void(std::int32_t)> callback)
{
    pickPending_ = true;
    Edit::setPickCallback(std::move(callback));
    Edit::pickMode = true;
    showContent(false);
}

void macroEditor::showContent(bool on)
{
    // The window's content and its shading go, the root stays: its frames still watch for a
    // load, a clear or the end of edit mode while a control is picked.
    for (engine::SceneObject* c : object()->children())
        c->setActive(on);
    if (auto* shade = getComponent<engine::ui::Image>())
        shade->setEnabled(on);
    contentHidden_ = !on;
}

bool macroEditor::endPick()
{
    const bool waiting = pickPending_;
    pickPending_ = false;
    Edit::pickMode = false;
    Edit::setPickCallback(nullptr);
    if (!waiting || !opened_ || projectGone()) {
        if (opened_)
            forceClose();
        return false;
    }
    showContent(true);
    return true;
}

// ---- Closing.

bool macroEditor::projectGone() const
{
    templateGlobalManager* TGM = manager();
    const auto now = TGM ? TGM->currentlyLoadedTemplate : nullptr;
    if (!hadProject_)
        return now != nullptr;
    return openedFor_.expired() || openedFor_.lock() != now;
}

bool macroEditor::editModeLeft() const
{
    return editModeAtOpening_ && !Edit::editMode.load();
}

void macroEditor::close(bool storeNewBlock)
{
    closeSubWindows();
    if (storeNewBlock && opened_ && madeAtOpening_ && AB && !projectGone())
        if (templateGlobalManager* TGM = manager())
            TGM->updateActionBlock(AB);
    opened_ = false;
    // The rows go with the window; the next opening draws its own.
    Clear();
    if (contentHidden_)
        showContent(true);
    object()->setActive(false);
}

void macroEditor::OKClick()
{
    if (!opened_)
        return;
    if (projectGone()) {
        engine::logWarning("Macro editor: the project it was opened for is gone; nothing is stored.");
        close(false);
        return;
    }
    if (editModeLeft()) {
        forceClose();
        return;
    }
    templateGlobalManager* TGM = manager();
    if (TGM && AB) {
        TGM->updateActionBlock(AB);
        TGM->resetJoystickCtrl();
    }
    close(false);
    if (dataChanged)
        dataChanged();
}

void macroEditor::cancelClick()
{
    if (!opened_)
        return;
    close(true);
}

void macroEditor::forceClose()
{
    if (!opened_) {
        closeSubWindows();
        return;
    }
    close(!projectGone());
}

void macroEditor::forceCloseOpenEditor()
{
    if (macroEditor* e = instance_.get())
        e->forceClose();
}

// ---- Frames.

void macroEditor::start()
{
    if (auto* c = getComponent<engine::Canvas>())
        c->setOverrideSorting(true);
}

void macroEditor::update()
{
    if (!opened_) {
        object()->setActive(false);
        return;
    }
    if (projectGone() || editModeLeft())
        forceClose();
}

void macroEditor::onDestroy()
{
    // Pick mode belongs to the control bridge: never leave it waiting for a gone editor.
    if (pickPending_) {
        pickPending_ = false;
        Edit::pickMode = false;
        Edit::setPickCallback(nullptr);
    }
    if (instance_.get() == this)
        instance_ = nullptr;
}

void macroEditor::tell(engine::Scene& scene, const std::string& message)
{
    shell::MessageBoxScript::open(scene, nullptr, message, shell::MessageBoxScript::MessageBoxButtons::OK);
}

} // namespace editors
