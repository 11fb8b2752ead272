// The setter editor: opening, rows, adding and removing setters, duplicates, OK and Cancel.
#include "editors/SettersWindowScript.h"

#include "editors/PanelSetterScript.h"
#include "engine/Canvas.h"
#include "engine/Log.h"
#include "shell/MessageBoxScript.h"
#include "shell/PickerLayout.h"
#include "shell/PrefabManager.h"

namespace editors {

using networkLayer::setter;
using networkLayer::setterType;

// The window edits the block's own setter list and rebuilds its rows after each add, removal or
// clean-up. Opening takes the snapshots first, then finds the panel, binds the buttons and builds
// the rows. A row holds no setter pointer of the window's: it gets callbacks with its position and
// build number, which setterOfBuild resolves on each call. This comparison decides removal, the OK
// check and the clean-up alike, and its type guard must run before Equals. Once closed_ is set,
// the operations behind the buttons and rows do nothing.
bool SettersWindowScript::equalSetters(const setter& a, const setter& b)
{
    // Types past the inventory one have no comparison: such a setter is like no other.
    if (static_cast<int32_t>(a.type) < 0 || a.type > setterType::INVENTORY_BLOCKS)
        return false;
    return a.Equals(&b);
}

void SettersWindowScript::loadWindow(
    std::shared_ptr<networkLayer::actionBlock> ABArg, networkLayer::ctrlType CTArg)
{
    AB = std::move(ABArg);
    CT = CTArg;
    closed_ = false;
    // The snapshots are XML documents apart from the block, taken before a row exists, so later
    // edits of the setters cannot reach them.
    oldSetters.clear();
    if (AB)
        for (const setter& s : AB->setters)
            oldSetters.push_back(s.ToXml());
    engine::SceneObject& root = *object();
    ContentPanel = engine::Handle<engine::SceneObject>(root.findPart("ContentPanel"));
    engine::Handle<SettersWindowScript> self(this);
    shell::bindButton(root.findPart("ButtonAddSetter"), self, &SettersWindowScript::addSetter);
    shell::bindButton(root.findPart("OKButton"), self, &SettersWindowScript::OKClick);
    shell::bindButton(root.findPart("CancelButton"), self, &SettersWindowScript::CancelClick);
    // Needs ContentPanel, AB and CT, all set above: without a panel or a block it returns before
    // making rows.
    resetControl();
    shell::raiseWindow(root);
}

void SettersWindowScript::addSetter()
{
    if (!AB || closed_)
        return;
    if (AB->setters.size() >= networkLayer::actionBlock::maxSetters) {
        engine::logWarning("A block holds at most " + std::to_string(networkLayer::actionBlock::maxSetters)
            + " setters: no setter added.");
        return;
    }
    // Growing the vector may move its setters, so a pointer got from setterOfBuild before this
    // must not be used after it.
    AB->setters.emplace_back();
    resetControl();
}

void SettersWindowScript::removeSetter(const setter& setterToRemove, std::optional<std::size_t> own)
{
    if (!AB || closed_)
        return;
    std::vector<setter> kept;
    kept.reserve(AB->setters.size());
    // An empty `own` differs from each index, so then equality alone decides. When setterToRemove
    // refers to the entry at `own`, that entry is not moved from and can still be compared until
    // the list is replaced. With A, B, A and own 0, only B is left.
    for (std::size_t i = 0; i < AB->setters.size(); ++i)
        if (i != own && !equalSetters(AB->setters[i], setterToRemove))
            kept.push_back(std::move(AB->setters[i]));
    AB->setters = std::move(kept);
    resetControl();
}

// Compares each pair once, so A, B, A fails at positions 0 and 2. Without a block there is nothing
// to compare, and OK may close.
bool SettersWindowScript::checkSetters() const
{
    if (!AB)
        return true;
    const auto& list = AB->setters;
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = i + 1; j < list.size(); ++j)
            if (equalSetters(list[i], list[j]))
                return false;
    return true;
}

void SettersWindowScript::cleanSetters()
{
    if (!AB || closed_)
        return;
    // The comparison is symmetric and transitive, so removing the first later equal one
    // and starting over keeps the first setter of each group of equal ones, in list order:
    // that result, in one pass.
    std::vector<setter> kept;
    for (setter& s : AB->setters) {
        bool seen = false;
        for (const setter& k : kept)
            if (equalSetters(k, s)) {
                seen = true;
                break;
            }
        // Moved only after the comparisons with the kept ones are over, since they read it. A, B,
        // A, B ends as A, B.
        if (!seen)
            kept.push_back(std::move(s));
    }
    AB->setters = std::move(kept);
    resetControl();
}

void SettersWindowScript::Clear()
{
    rows_.clear();
    engine::SceneObject* panel = ContentPanel.get();
    if (!panel)
        return;
    // Hidden at once as well, so this frame's layout no longer counts them.
    for (int i = 0; i < panel->childCount(); ++i) {
        // The index counts upward, so this reaches each row only while destroy leaves the child
        // list as it is until later.
        panel->child(i)->setActive(false);
        panel->child(i)->destroy();
    }
}

// The pointer holds only until the list next changes, so callers ask again for each use rather
// than store it.
setter* SettersWindowScript::setterOfBuild(std::size_t position, std::uint64_t build) const
{
    if (closed_ || build != build_ || !AB || position >= AB->setters.size())
        return nullptr;
    return &AB->setters[position];
}

void SettersWindowScript::resetControl()
{
    Clear();
    // Raised before the early returns below, so rows of the old build are cut off even when no new
    // ones can be made.
    ++build_;
    fitPending_ = true;
    engine::SceneObject* panel = ContentPanel.get();
    shell::PrefabManager* prefabs = shell::PrefabManager::PMStatic.get();
    if (!panel || !AB)
        return;
    if (!prefabs || !prefabs->PanelSetter) {
        engine::logError("No setter row template: the setters are not shown.");
        return;
    }
    engine::Handle<SettersWindowScript> self(this);
    // Captured by value, so each row keeps the number it was built under. After an add raises
    // build_ from 3 to 4, a row that asks with 3 gets null.
    const std::uint64_t build = build_;
    for (std::size_t i = 0; i < AB->setters.size(); ++i) {
        engine::SceneObject* rowObject = prefabs->PanelSetter.instantiate(scene());
        auto* row = rowObject ? rowObject->getComponent<PanelSetterScript>() : nullptr;
        if (!row) {
            if (rowObject)
                rowObject->destroy();
            engine::logError("The setter row template has no row script.");
            return;
        }
        rowObject->setParent(panel, false);
        rowObject->setAsLastSibling();
        rowObject->setActive(true);
        rows_.emplace_back(row);
        row->loadPanelSetter(
            [self, i, build]() -> setter* {
                auto* w = self.get();
                return w ? w->setterOfBuild(i, build) : nullptr;
            },
            [self, i, build](const setter& s) {
                auto* w = self.get();
                // Checked before removing: a second click on a row already replaced would
                // otherwise remove whichever setter has since moved to that position.
                if (w && w->setterOfBuild(i, build))
                    w->removeSetter(s, i);
            },
            CT);
    }
}

std::vector<PanelSetterScript*> SettersWindowScript::rows() const
{
    std::vector<PanelSetterScript*> out;
    for (const auto& r : rows_)
        if (auto* row = r.get())
            out.push_back(row);
    return out;
}

void SettersWindowScript::OKClick()
{
    if (closed_)
        return;
    // The rows have edited the block directly, so closing is all that accepting takes.
    if (checkSetters()) {
        close();
        return;
    }
    engine::Handle<SettersWindowScript> self(this);
    shell::MessageBoxScript* question = shell::MessageBoxScript::open(
        scene(),
        [self](shell::MessageBoxScript::MessageBoxResult result) {
            // Yes only cleans the list; the user must press OK again to close. The handle covers a
            // window that is gone by the time of the answer.
            if (result != shell::MessageBoxScript::MessageBoxResult::YES)
                return;
            if (auto* w = self.get())
                w->cleanSetters();
        },
        "Some setters are equal. Remove duplicates?", shell::MessageBoxScript::MessageBoxButtons::YesNo);
    if (question)
        trackWindow(question->object());
}

void SettersWindowScript::CancelClick()
{
    if (closed_)
        return;
    if (AB) {
        // The list is refilled inside the same block object, so other holders of the shared block
        // see the restored setters. A snapshot that FromXml cannot read back is left out.
        AB->setters.clear();
        for (const auto& snapshot : oldSetters)
            if (auto s = setter::FromXml(snapshot.get()))
                AB->setters.push_back(*s);
    }
    close();
}

void SettersWindowScript::close()
{
    closed_ = true;
    ++build_;
    object()->destroy();
}

void SettersWindowScript::start()
{
    if (auto* c = getComponent<engine::Canvas>())
        c->setOverrideSorting(true);
}

void SettersWindowScript::update()
{
    if (!fitPending_)
        return;
    // Several rebuilds before this update need only one fit, because they set the same flag.
    fitPending_ = false;
    if (engine::SceneObject* panel = ContentPanel.get())
        shell::fitContentToRows(*panel);
}

} // namespace editors
