// The editable list window: loading, adding, removing, closing and the grid layout.
#include "editors/ListSelectorScript.h"

#include "editors/PickerRows.h"
#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroup.h"
#include "shell/MessageBoxScript.h"
#include "shell/PickerLayout.h"
#include "shell/SelectionWindowLayout.h"
#include "shell/ToggleSelectorScript.h"

#include <algorithm>

namespace editors {

namespace {

// The text colour of rows when the caller gives no textColorSetter.
constexpr glm::vec4 kBlack { 0, 0, 0, 1 };

} // namespace

void ListSelectorScript::loadSelector(const std::string& title,
    std::shared_ptr<std::vector<std::string>> selectionListArg, Callback callbackArg,
    TextColorSetter textColorSetterArg, BeginAdd beginAddArg, EndAdd& endAdd, bool onlyOnceAddArg)
{
    // A null list is replaced by a new empty one, so the methods below can edit it. The caller
    // then holds no share of it and gets the entries through the callback alone.
    selectionList
        = selectionListArg ? std::move(selectionListArg) : std::make_shared<std::vector<std::string>>();
    callback = std::move(callbackArg);
    textColorSetter = std::move(textColorSetterArg);
    beginAdd = std::move(beginAddArg);
    onlyOnceAdd = onlyOnceAddArg;
    closed_ = false;
    initialized = false;
    engine::Handle<ListSelectorScript> self(this);
    // Holds a handle instead of this, because the caller may keep the function longer than the
    // window lives; get() then yields null and the call does nothing.
    endAdd = [self](const std::string& text) {
        if (auto* w = self.get())
            w->endAddFunc(text);
    };
    engine::SceneObject& root = *object();
    if (auto* titlePart = root.findPart("WindowTitle"))
        if (auto* t = titlePart->getComponent<engine::ui::Text>())
            t->setText(title);
    ContentPanel = engine::Handle<engine::SceneObject>(root.findPart("ContentPanel"));
    TG = engine::Handle<engine::ui::ToggleGroup>(
        ContentPanel ? ContentPanel->getComponent<engine::ui::ToggleGroup>() : nullptr);
    // Without the panel there are no rows, but the buttons are still bound below, so the window
    // can be closed.
    if (!ContentPanel)
        engine::logError("The list window \"" + title + "\" has no content panel.");
    else
        for (const std::string& entry : *selectionList)
            addRow(entry);
    shell::bindButton(root.findPart("AddButton"), self, &ListSelectorScript::AddClick);
    shell::bindButton(root.findPart("RemovetButton"), self, &ListSelectorScript::RemoveClick);
    shell::bindButton(root.findPart("OKButton"), self, &ListSelectorScript::OKClick);
    shell::bindButton(root.findPart("CancelButton"), self, &ListSelectorScript::CancelClick);
    shell::raiseWindow(root);
}

void ListSelectorScript::addRow(const std::string& text)
{
    if (!ContentPanel)
        return;
    if (auto* row = appendRow(*ContentPanel))
        row->LoadToggle(text, textColorSetter ? textColorSetter(text) : kBlack, nullptr, TG.get());
}

void ListSelectorScript::endAddFunc(const std::string& text)
{
    if (closed_ || !selectionList)
        return;
    // The check is against the shared list, so it also catches entries the caller put there, and
    // the comparison is exact: "a" and "A" are two entries.
    if (onlyOnceAdd && std::find(selectionList->begin(), selectionList->end(), text) != selectionList->end())
        return;
    addRow(text);
    selectionList->push_back(text);
    // Asks update() to lay the rows out again, now that there is one more.
    initialized = false;
}

std::vector<shell::ToggleSelectorScript*> ListSelectorScript::rows() const
{
    return shell::listRows(ContentPanel.get());
}

void ListSelectorScript::AddClick()
{
    if (closed_ || !beginAdd)
        return;
    // Copied: the caller may load this window again from inside.
    BeginAdd add = beginAdd;
    add(*this);
}

void ListSelectorScript::RemoveClick()
{
    if (closed_ || !callback || !selectionList)
        return;
    // rows() returns a vector of its own, so destroying row objects does not upset this loop.
    // Several rows can be switched on, and all of them go.
    for (auto* row : rows()) {
        if (!row->isOn())
            continue;
        auto it = std::find(selectionList->begin(), selectionList->end(), row->text);
        if (it != selectionList->end())
            selectionList->erase(it);
        row->object()->destroy();
    }
}

void ListSelectorScript::OKClick()
{
    if (closed_)
        return;
    // Taken out of the member first, since close() destroys the window and the callback may do
    // anything. It is cleared explicitly because a moved-from std::function is not guaranteed to
    // be empty.
    Callback cb = std::move(callback);
    callback = nullptr;
    // Read before close(), while the rows still count as present.
    std::vector<std::string> texts = shell::textsOf(rows());
    close();
    if (cb)
        cb(std::move(texts));
}

void ListSelectorScript::CancelClick()
{
    if (!closed_)
        close();
}

void ListSelectorScript::close()
{
    closed_ = true;
    object()->destroy();
}

void ListSelectorScript::start()
{
    if (auto* c = getComponent<engine::Canvas>())
        c->setOverrideSorting(true);
}

void ListSelectorScript::update()
{
    if (initialized || !selectionList)
        return;
    // Set before the layout runs, so a window without a content panel is not tried again on each
    // frame.
    initialized = true;
    engine::SceneObject* content = ContentPanel.get();
    if (!content)
        return;
    const int entries = static_cast<int>(selectionList->size());
    // Exactly pickerRowsPerColumn entries still fit one column; one more switches to the grid.
    if (entries > shell::pickerRowsPerColumn)
        shell::layOutAsGrid(*content, entries);
    shell::fitContentToRows(*content);
}

} // namespace editors
