// The ordered multi-choice picker: loading, moving rows between and within the lists,
// comments and closing.
#include "editors/SelectorActivatorScript.h"

#include "editors/PickerRows.h"
#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroup.h"
#include "shell/MessageBoxScript.h"
#include "shell/PickerLayout.h"
#include "shell/SelectionWindowLayout.h"
#include "shell/ToggleSelectorScript.h"

#include <algorithm>

namespace editors {

namespace {

// Moves records between an inactive and an active list and lets the user order and comment the
// active ones. LoadSelector comes first: it finds the panels, binds the buttons and makes the
// rows. The handlers then change the rows and `currentlyActivated` together; a list passed in by
// the caller is edited in place, so cancelling does not undo moves. Layout and the comment field
// are refreshed later, in update, through two flags. SelectClick and OKClick close the window
// before handing over the result, and `closed_` stops further clicks.
constexpr glm::vec4 kBlack { 0, 0, 0, 1 };

engine::ui::ToggleGroup* groupOf(engine::SceneObject* panel)
{
    return panel ? panel->getComponent<engine::ui::ToggleGroup>() : nullptr;
}

bool holds(const SelectorActivatorScript::Records& list, const SelectorActivatorScript::Record& record)
{
    return std::find(list.begin(), list.end(), record) != list.end();
}

// Returns a separate list, so callers can move or destroy rows while going through it.
std::vector<shell::ToggleSelectorScript*> onRows(const std::vector<shell::ToggleSelectorScript*>& rows)
{
    std::vector<shell::ToggleSelectorScript*> out;
    for (auto* row : rows)
        if (row->isOn())
            out.push_back(row);
    return out;
}

} // namespace

void SelectorActivatorScript::LoadSelector(const std::string& title, std::shared_ptr<Records> allArg,
    std::shared_ptr<Records> currentlyActivatedArg, SelectedCallbackFn selectedCallbackArg,
    OKCallbackFn OKCallbackArg, TextColorSetter textColorSetterArg, selectionMode SMArg,
    bool canActivateMoreThanOnceArg)
{
    closed_ = false;
    engine::SceneObject& root = *object();
    engine::Handle<SelectorActivatorScript> self(this);
    if (auto* titlePart = root.findPart("WindowTitle"))
        if (auto* t = titlePart->getComponent<engine::ui::Text>())
            t->setText(title);
    ContentPanelInactive = engine::Handle<engine::SceneObject>(root.findPart("ContentPanelInactive"));
    TGInactive = engine::Handle<engine::ui::ToggleGroup>(groupOf(ContentPanelInactive.get()));
    ContentPanelActive = engine::Handle<engine::SceneObject>(root.findPart("ContentPanelActive"));
    TGActive = engine::Handle<engine::ui::ToggleGroup>(groupOf(ContentPanelActive.get()));
    engine::SceneObject* field = root.findPart("InputFieldComments");
    InputFieldComments = engine::Handle<engine::ui::InputField>(
        field ? field->getComponent<engine::ui::InputField>() : nullptr);
    if (auto* f = InputFieldComments.get())
        f->onEndEdit.addListener([self](const std::string& value) {
            if (auto* w = self.get())
                w->inputFieldValueChanged(value);
        });

    engine::SceneObject* okButton = root.findPart("OKButton");
    engine::SceneObject* selectButton = root.findPart("SelectButton");
    // Only one way of answering is bound. A selected callback wins over an OK callback and the
    // other button is hidden; with neither, both are hidden and only Cancel is left.
    if (selectedCallbackArg) {
        selectedCallback = std::move(selectedCallbackArg);
        if (okButton)
            okButton->setActive(false);
        shell::bindButton(selectButton, self, &SelectorActivatorScript::SelectClick);
    } else if (OKCallbackArg) {
        OKCallback = std::move(OKCallbackArg);
        if (selectButton)
            selectButton->setActive(false);
        shell::bindButton(okButton, self, &SelectorActivatorScript::OKClick);
    } else {
        for (engine::SceneObject* b : { okButton, selectButton })
            if (b)
                b->setActive(false);
    }
    shell::bindButton(root.findPart("CancelButton"), self, &SelectorActivatorScript::cancelClick);

    // A missing list becomes an empty one, so the handlers can dereference both without a test.
    all = allArg ? std::move(allArg) : std::make_shared<Records>();
    currentlyActivated
        = currentlyActivatedArg ? std::move(currentlyActivatedArg) : std::make_shared<Records>();
    canActivateMoreThanOnce = canActivateMoreThanOnceArg;
    // Set before any row is made, because addRow asks it for the text colour.
    textColorSetter = std::move(textColorSetterArg);

    if (!ContentPanelInactive || !ContentPanelActive) {
        engine::logError("The picker \"" + title + "\" has no inactive or active panel.");
    } else if (canActivateMoreThanOnce) {
        // With repeats allowed, a record stays in the inactive panel and may stand in the active
        // one several times, so both lists are shown in full.
        for (const Record& r : *all)
            addRow(ContentPanelInactive.get(), TGInactive.get(), r);
        for (const Record& r : *currentlyActivated)
            addRow(ContentPanelActive.get(), TGActive.get(), r);
    } else {
        // Without repeats a record of `all` gets its row in one of the two panels. With A, B, C in
        // `all` and B active, A and C go to the inactive panel and B to the active one.
        for (const Record& r : *all) {
            const bool active = holds(*currentlyActivated, r);
            addRow(active ? ContentPanelActive.get() : ContentPanelInactive.get(),
                active ? TGActive.get() : TGInactive.get(), r);
        }
        // An active entry the caller's full list lacks still gets its row, after the others,
        // so that the first move keeps it in the active list.
        Records extra;
        // `extra` remembers what was added here, so a record listed twice does not get two rows.
        for (const Record& r : *currentlyActivated)
            if (!holds(*all, r) && !holds(extra, r)) {
                extra.push_back(r);
                addRow(ContentPanelActive.get(), TGActive.get(), r);
            }
    }

    shell::bindButton(root.findPart("ButtonActive"), self, &SelectorActivatorScript::ButtonActiveClick);
    shell::bindButton(root.findPart("ButtonInactive"), self, &SelectorActivatorScript::ButtonInactiveClick);
    shell::bindButton(root.findPart("ButtonMoveUp"), self, &SelectorActivatorScript::ButtonMoveUpClick);
    shell::bindButton(root.findPart("ButtonMoveDown"), self, &SelectorActivatorScript::ButtonMoveDownClick);
    SM = SMArg;
    shell::raiseWindow(root);
    // Makes the next update fill the comment field for the freshly loaded rows.
    updateComments = true;
}

void SelectorActivatorScript::addRow(
    engine::SceneObject* panel, engine::ui::ToggleGroup* group, const Record& record)
{
    if (!panel || !record)
        return;
    shell::ToggleSelectorScript* row = appendRow(*panel);
    if (!row)
        return;
    engine::Handle<SelectorActivatorScript> self(this);
    row->LoadToggle(
        record, textColorSetter ? textColorSetter(record) : kBlack,
        [self](bool value, const Record& r) {
            if (auto* w = self.get())
                w->TSSChanged(value, r);
        },
        group);
    // The panel is only marked here. Fitting its content waits for update, so adding fifty rows in
    // one frame costs one fit, not fifty.
    engine::ui::LayoutRebuilder::markObject(panel);
    layoutPending_ = true;
}

void SelectorActivatorScript::moveRow(
    shell::ToggleSelectorScript& row, engine::SceneObject* panel, engine::ui::ToggleGroup* group)
{
    // Read before setParent: the old panel needs a new layout as well, and the row no longer leads
    // to it afterwards.
    engine::SceneObject* from = row.object()->parent();
    row.object()->setParent(panel, false);
    row.object()->setAsLastSibling();
    row.setToggleGroup(group);
    // Switched off after the group change, so a moved row does not arrive selected.
    row.setIsOn(false);
    engine::ui::LayoutRebuilder::markObject(panel);
    if (from)
        engine::ui::LayoutRebuilder::markObject(from);
    layoutPending_ = true;
}

std::vector<shell::ToggleSelectorScript*> SelectorActivatorScript::inactiveRows() const
{
    return shell::listRows(ContentPanelInactive.get());
}

std::vector<shell::ToggleSelectorScript*> SelectorActivatorScript::activeRows() const
{
    return shell::listRows(ContentPanelActive.get());
}

void SelectorActivatorScript::ButtonActiveClick()
{
    if (closed_ || !ContentPanelActive)
        return;
    for (auto* row : onRows(inactiveRows())) {
        if (!row->data)
            continue;
        // The record is appended to the list just as its row is added at the panel's end.
        currentlyActivated->push_back(row->data);
        // With repeats allowed the inactive row stays and nothing switches it off, so a second
        // click adds the record once more.
        if (canActivateMoreThanOnce)
            addRow(ContentPanelActive.get(), TGActive.get(), row->data);
        else
            moveRow(*row, ContentPanelActive.get(), TGActive.get());
    }
}

void SelectorActivatorScript::ButtonInactiveClick()
{
    if (closed_ || !ContentPanelInactive)
        return;
    for (auto* row : onRows(activeRows())) {
        Records& list = *currentlyActivated;
        if (!canActivateMoreThanOnce) {
            auto it = std::find(list.begin(), list.end(), row->data);
            if (it != list.end())
                list.erase(it);
            moveRow(*row, ContentPanelInactive.get(), TGInactive.get());
            continue;
        }
        // The row's own occurrence: the rows follow the list, so its place among the active
        // rows is its place in the list. Should the two have parted, the first occurrence.
        const auto live = activeRows();
        // With A, B, A active and the last row on, the place is 2 and the last A goes; a search by
        // value would take the first. The rows are read afresh on each pass because the previous
        // one shortened the list.
        const auto at = static_cast<std::size_t>(std::find(live.begin(), live.end(), row) - live.begin());
        if (at < list.size() && list[at] == row->data) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            auto it = std::find(list.begin(), list.end(), row->data);
            if (it != list.end())
                list.erase(it);
        }
        // Hidden at once as well, so this frame's layout and toggle group no longer count it.
        row->object()->setActive(false);
        row->object()->destroy();
        engine::ui::LayoutRebuilder::markObject(ContentPanelActive.get());
        layoutPending_ = true;
        // No toggle is switched on this path, so the comment field must be told here that the
        // selection has changed.
        updateComments = true;
    }
}

void SelectorActivatorScript::ButtonMoveUpClick()
{
    move(-1);
}

void SelectorActivatorScript::ButtonMoveDownClick()
{
    move(1);
}

void SelectorActivatorScript::move(int step)
{
    if (closed_)
        return;
    const auto rows = activeRows();
    std::vector<dataToMove> picked;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->isOn())
            picked.emplace_back(static_cast<int>(i), rows[i]->object());
    if (picked.size() > 1) {
        tell("Only one element can be moved at a time");
        return;
    }
    if (picked.empty()) {
        tell("Select at least one element");
        return;
    }
    // With three rows, moving the one at 2 down gives 3, which is out of range, and the click ends
    // without a message.
    const int to = picked.front().pos + step;
    if (to < 0 || to >= static_cast<int>(rows.size()))
        return;
    // Sibling places, not row places: a row about to go may still stand between them.
    picked.front().GO->setSiblingIndex(rows[static_cast<std::size_t>(to)]->object()->siblingIndex());
    // Runs after the sibling change, since it reads the new order from the rows.
    rebuildActiveList();
    engine::ui::LayoutRebuilder::markObject(ContentPanelActive.get());
    layoutPending_ = true;
}

void SelectorActivatorScript::rebuildActiveList()
{
    // The result is assigned into the existing list instead of a new one, so others who hold that
    // list see the new order.
    Records rebuilt;
    for (auto* row : activeRows())
        if (row->data)
            rebuilt.push_back(row->data);
    *currentlyActivated = std::move(rebuilt);
}

void SelectorActivatorScript::inputFieldValueChanged(const std::string& value)
{
    if (closed_)
        return;
    // A comment needs exactly one selected active row as its owner; with none or several the text
    // is stored nowhere.
    const auto on = onRows(activeRows());
    if (on.empty()) {
        tell("Select at least one element for leaving a comment.");
        return;
    }
    if (on.size() > 1) {
        tell("Only one element can be selected for leaving a comment.");
        return;
    }
    if (on.front()->data)
        on.front()->data->comments = value;
}

// Runs for switching on and off alike. It just sets the flag, so when several rows switch in one
// frame, update reads the final state once.
void SelectorActivatorScript::TSSChanged(bool, const Record&)
{
    updateComments = true;
}

void SelectorActivatorScript::SelectClick()
{
    if (closed_)
        return;
    // The callback gets two things: the whole active list and, in `picked`, those of its rows that
    // are on.
    Records picked;
    for (auto* row : onRows(activeRows()))
        if (row->data)
            picked.push_back(row->data);
    const bool noneAllowed = SM == selectionMode::SINGLE_NULLABLE || SM == selectionMode::MULTIPLE_NULLABLE;
    const bool severalAllowed = SM == selectionMode::MULTIPLE || SM == selectionMode::MULTIPLE_NULLABLE;
    // A refusal leaves the window open and the callback in place, so the user can correct the
    // selection and try again.
    if (const char* refusal = shell::countRefusal(picked.size(), noneAllowed, severalAllowed)) {
        tell(refusal);
        return;
    }
    // Moved to a local before closing, so the call does not depend on a member of a window that is
    // going away.
    SelectedCallbackFn cb = std::move(selectedCallback);
    selectedCallback = nullptr;
    // Held here: the callback may drop the caller's last other handle on the list.
    std::shared_ptr<Records> active = currentlyActivated;
    close();
    if (cb)
        cb(*active, picked);
}

// No count is checked: OK hands over the entire active list, empty or not, whichever rows are on.
void SelectorActivatorScript::OKClick()
{
    if (closed_)
        return;
    OKCallbackFn cb = std::move(OKCallback);
    OKCallback = nullptr;
    std::shared_ptr<Records> active = currentlyActivated;
    close();
    if (cb)
        cb(*active);
}

// Closes without calling either callback.
void SelectorActivatorScript::cancelClick()
{
    if (!closed_)
        close();
}

void SelectorActivatorScript::tell(const char* message)
{
    shell::MessageBoxScript::open(
        object()->scene(), nullptr, message, shell::MessageBoxScript::MessageBoxButtons::OK);
}

void SelectorActivatorScript::close()
{
    // Set before the destroy call, because handlers may still be reached until the object is
    // really gone.
    closed_ = true;
    object()->destroy();
}

void SelectorActivatorScript::start()
{
    if (auto* c = getComponent<engine::Canvas>())
        c->setOverrideSorting(true);
}

void SelectorActivatorScript::update()
{
    // Both panels are fitted, as a moved row changes the content of the one it leaves and the one
    // it joins.
    if (layoutPending_) {
        layoutPending_ = false;
        for (engine::SceneObject* panel : { ContentPanelInactive.get(), ContentPanelActive.get() })
            if (panel)
                shell::fitContentToRows(*panel);
    }
    if (!updateComments)
        return;
    updateComments = false;
    auto* field = InputFieldComments.get();
    if (!field)
        return;
    // Shows a comment only when one active row is on, the same condition under which
    // inputFieldValueChanged accepts one; otherwise the field is emptied. Setting it without
    // notifying keeps this from counting as an edit.
    const auto on = onRows(activeRows());
    field->setTextWithoutNotify(
        on.size() == 1 && on.front()->data ? on.front()->data->comments : std::string());
}

} // namespace editors
