// Value rules of the drop-down, its caption and its pop-up list.
#include "engine/ui/Dropdown.h"

#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine::ui {

// Keeps an index into the options, shows that option in a caption and offers them all in a pop-up
// list. The list is built when first opened, then hidden and shown again by clicks, and dropped
// when the options are replaced so that its entries match them. Picking an entry hides the list
// and passes its index to setValue. A value of -1 means nothing is chosen and leaves the caption
// empty.
void Dropdown::setOptions(std::vector<std::string> options)
{
    options_ = std::move(options);
    // The value stays within the new list, silently: the caller replaced the options.
    if (value_ >= 0)
        set(value_, false);
    // set returns early when the index is unchanged, yet the text at that index may be new.
    refreshCaption();
    dropList();
}

void Dropdown::setCaptionText(Text* text)
{
    caption_ = engine::Handle<Text>(text);
    refreshCaption();
}

void Dropdown::clearValue()
{
    value_ = -1;
    refreshCaption();
}

void Dropdown::set(int32_t value, bool notify)
{
    // With no options the range is 0..0 rather than 0..-1, which std::clamp does not allow. With
    // three options, 7 becomes 2.
    const int32_t last = options_.empty() ? 0 : static_cast<int32_t>(options_.size()) - 1;
    value = std::clamp(value, 0, last);
    if (value == value_)
        return;
    // The value and caption are updated before listeners run, so they see the new state.
    value_ = value;
    refreshCaption();
    if (notify)
        onValueChanged.invoke(value_);
}

void Dropdown::refreshCaption()
{
    if (auto* text = caption_.get())
        text->setText(
            options_.empty() || value_ < 0 ? std::string() : options_[static_cast<std::size_t>(value_)]);
}

void Dropdown::onPointerClick(engine::PointerEvent&)
{
    if (listShown())
        hideList();
    else
        showList();
}

bool Dropdown::listShown() const
{
    const engine::SceneObject* l = list_.get();
    return l && l->activeSelf();
}

void Dropdown::showList()
{
    if (options_.empty())
        return;
    if (!list_.get())
        buildList();
    if (engine::SceneObject* l = list_.get()) {
        l->setActive(true);
        l->setAsLastSibling();
    }
}

void Dropdown::hideList()
{
    if (engine::SceneObject* l = list_.get())
        l->setActive(false);
}

void Dropdown::dropList()
{
    if (engine::SceneObject* l = list_.get())
        l->destroy();
    // With the handle cleared, the next showList builds a new list instead of showing the one
    // being destroyed.
    list_ = {};
}

namespace {

// The order the drop-down draws at: that of the nearest canvas sorting by its own.
int drawOrderOf(engine::SceneObject& o)
{
    engine::Canvas* c = o.getComponentInParent<engine::Canvas>(true);
    while (c && !c->overrideSorting() && !c->isRootCanvas()) {
        // Searching from the canvas's own object would find the same canvas again, so the climb
        // goes on from its parent.
        engine::SceneObject* up = c->object()->parent();
        c = up ? up->getComponentInParent<engine::Canvas>(true) : nullptr;
    }
    return c ? c->sortingOrder() : 0;
}

} // namespace

void Dropdown::buildList()
{
    engine::SceneObject* owner = object();
    engine::RectTransform* own = owner->rectTransform();
    // Entries are as tall as the drop-down itself, or 30 when it has no rect or no positive
    // height.
    const float entryHeight = own && own->size().y > 0 ? own->size().y : 30.0f;
    const float count = static_cast<float>(options_.size());
    engine::Handle<Dropdown> self(this);
    engine::Scene& s = scene();
    list_ = s.build([&] {
        engine::SceneObject* l = s.createUiObject("DropdownList", owner);
        engine::RectTransform* rt = l->rectTransform();
        // Hangs the list from the bottom edge of the drop-down at full width: four entries of
        // height 30 reach from 0 down to -120.
        rt->setAnchors({ 0, 0 }, { 1, 0 });
        rt->setOffsetMin({ 0, -entryHeight * count });
        rt->setOffsetMax({ 0, 0 });
        l->addComponent<Image>()->setColor({ 0.92f, 0.92f, 0.95f, 1 });
        // Over the rows after the drop-down's, which would otherwise hide the lower entries.
        auto* layer = l->addComponent<engine::Canvas>();
        layer->setOverrideSorting(true);
        layer->setSortingOrder(drawOrderOf(*owner) + 1);
        l->addComponent<GraphicRaycaster>();
        for (std::size_t i = 0; i < options_.size(); ++i) {
            engine::SceneObject* entry = s.createUiObject("Entry" + std::to_string(i), l);
            engine::RectTransform* ert = entry->rectTransform();
            // Entries stack downwards from the list's top: at height 30, entry 2 spans -60 to -90.
            const float top = -entryHeight * static_cast<float>(i);
            ert->setAnchors({ 0, 1 }, { 1, 1 });
            ert->setOffsetMin({ 0, top - entryHeight });
            ert->setOffsetMax({ 0, top });
            entry->addComponent<Image>()->setColor({ 1, 1, 1, 1 });
            auto* button = entry->addComponent<Button>();
            engine::SceneObject* label = s.createUiObject("Text", entry);
            label->rectTransform()->setAnchors({ 0, 0 }, { 1, 1 });
            auto* text = label->addComponent<Text>();
            text->setText(options_[i]);
            text->setColor({ 0, 0, 0, 1 });
            // The label covers the whole entry and would otherwise be hit in front of the button's
            // image.
            text->setRaycastTarget(false);
            const auto index = static_cast<int32_t>(i);
            // Holds a handle rather than a pointer, so a click after the drop-down is gone does
            // nothing.
            button->onClick.addListener([self, index] {
                if (Dropdown* d = self.get()) {
                    // Hidden first, so whatever setValue sets off finds the list closed.
                    d->hideList();
                    d->setValue(index);
                }
            });
        }
        // Built hidden; showList switches it on.
        l->setActive(false);
        return l->handle();
    });
}

} // namespace engine::ui
