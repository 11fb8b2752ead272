// Item cell presses, long presses, drags and the quantity display.
#include "controls/inventoryButton.h"

#include "controls/Edit.h"
#include "controls/inventoryBlock.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "link/multiThreadManager.h"
#include "shell/PrefabManager.h"
#include "shell/quantityWindowScript.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns pointer events on an inventory cell into calls on its parentInventory: a tap uses one
// item, a long hold opens a dialog that asks how many to use, and a drag is passed on with its
// pointer id. The press flags carry a gesture from one event to the next, so onPointerUp reads
// them before it clears them. start must have made the timer before a press can be timed. The
// quantity display is a separate path: setQuantityText builds or restyles the text and slider bars
// from the display fields and the current quantity.
glm::vec4 toVec(const documents::Color& c)
{
    return { c.r, c.g, c.b, c.a };
}

} // namespace

engine::ui::Image* inventoryButton::image()
{
    // The component is looked up on first use and kept in img, so later calls skip the search.
    // While none is found the handle stays empty and the next call looks again; callers must
    // accept a null result.
    if (!img)
        img = engine::Handle<engine::ui::Image>(getComponent<engine::ui::Image>());
    return img.get();
}

void inventoryButton::setSprite(std::shared_ptr<engine::Sprite> sprite)
{
    if (auto* i = image())
        i->setSprite(std::move(sprite));
}

void inventoryButton::setColor(const std::optional<Color>& color)
{
    // An absent colour leaves the image as it is rather than resetting it.
    if (auto* i = image(); i && color)
        i->setColor(toVec(*color));
}

void inventoryButton::updateSpriteIfNeeded(const std::vector<std::shared_ptr<engine::Sprite>>& sprites)
{
    auto* i = image();
    if (!i || !i->sprite())
        return;
    // Sprites are matched by name, so a newly loaded sprite replaces the shown one of the same
    // name. Null entries are skipped, and the first match ends the search; with no match the cell
    // keeps its sprite.
    for (const auto& s : sprites)
        if (s && s->name() == i->sprite()->name()) {
            i->setSprite(s);
            return;
        }
}

void inventoryButton::start()
{
    engine::Handle<inventoryButton> self(this);
    // The flag is shared with the handler by value, so a firing on the timer's thread never
    // reaches into the cell for it, even while the cell is being destroyed.
    auto fired = fired_;
    // The handler only hands the press over; the first firing wins, so one press opens one dialog.
    auto handler = [self, fired] {
        if (fired->exchange(true))
            return;
        // Without a queue the press is dropped, and the flag stays set until the next
        // onPointerDown clears it. The handle is resolved inside the queued action, on the main
        // thread, where the cell may already be gone.
        if (auto* queues = multiThreadManager::MTMStatic.load())
            queues->enqueueActionOnMainThread([self] {
                if (auto* cell = self.get())
                    cell->longPress();
            });
    };
    timer_ = timerFactory ? timerFactory(longPressPeriod, handler)
                          : engine::PeriodicTimer::create(longPressPeriod, handler);
}

void inventoryButton::stopTimer()
{
    if (timer_)
        timer_->stop();
}

void inventoryButton::onDestroy()
{
    timer_.reset();
}

void inventoryButton::onDisable()
{
    stopTimer();
}

void inventoryButton::onPointerDown(engine::PointerEvent& eventData)
{
    // In edit mode the press belongs to the control being edited. Returning before pointerDown is
    // set means the matching release neither uses an item nor changes the colour.
    if (Edit::editMode) {
        if (auto* inventory = parentInventory.get())
            if (auto* edit = inventory->getComponentInParent<ControlEditTarget>(true))
                edit->OnPointerDown(eventData);
        return;
    }
    pointerDown = true;
    // Darkening subtracts a fixed amount per channel, 1 - 200/255 or about 0.216, so white drops
    // to about 0.784 and alpha stays. darkened_ keeps a second press from subtracting again before
    // onPointerUp has added the amount back.
    if (auto* i = image(); i && !darkened_) {
        glm::vec4 c = i->color();
        c.r -= 1.0f - pressedColor.r;
        c.g -= 1.0f - pressedColor.g;
        c.b -= 1.0f - pressedColor.b;
        i->setColor(c);
        darkened_ = true;
    }
    // Rearmed before the timer starts; left set from an earlier long press, the flag would make
    // the handler ignore this one.
    fired_->store(false);
    if (timer_)
        timer_->start();
}

void inventoryButton::onPointerExit(engine::PointerEvent&)
{
    stopTimer();
    pointerOver = false;
    // Leaving the cell while pressed spoils the tap for good: coming back sets pointerOver again,
    // but hasBeenDragged stays until the release.
    if (pointerDown)
        hasBeenDragged = true;
}

void inventoryButton::onPointerEnter(engine::PointerEvent& eventData)
{
    pointerOver = true;
    if (auto* inventory = parentInventory.get())
        inventory->pointerEnterButton(this, eventData.pointerId);
}

void inventoryButton::onPointerUp(engine::PointerEvent&)
{
    stopTimer();
    // Adds back exactly what onPointerDown took off, and only if it did, so a release without a
    // darkened press leaves the colour alone.
    if (pointerDown && darkened_)
        if (auto* i = image()) {
            glm::vec4 c = i->color();
            c.r += 1.0f - pressedColor.r;
            c.g += 1.0f - pressedColor.g;
            c.b += 1.0f - pressedColor.b;
            i->setColor(c);
            darkened_ = false;
        }
    // A tap must start and end on the cell without leaving it between. The dialog test covers the
    // release that follows a long press, which would otherwise use one item behind the open
    // dialog.
    if (!Edit::editMode && pointerDown && pointerOver && !hasBeenDragged && !openQuantityDialog)
        if (auto* inventory = parentInventory.get())
            inventory->sendUseItem(EMTag, 1);
    pointerDown = false;
    hasBeenDragged = false;
}

void inventoryButton::longPress()
{
    stopTimer();
    // An empty cell has no amount to choose, and a second dialog is refused while one is open.
    if (quantity == 0 || openQuantityDialog)
        return;
    auto* prefabs = shell::PrefabManager::PMStatic.get();
    if (!prefabs || !prefabs->quantityShadingPanel)
        return;
    // Set before the window is built and taken back if the prefab yields no window; left set, it
    // would block later taps and long presses on this cell.
    openQuantityDialog = true;
    engine::SceneObject* root = prefabs->quantityShadingPanel.instantiate(scene());
    auto* window = root ? root->getComponent<shell::quantityWindowScript>() : nullptr;
    if (!window) {
        openQuantityDialog = false;
        return;
    }
    if (auto* canvas = scene().find("Canvas"))
        root->setParent(canvas, false);
    // The dialog can outlive the cell, so both callbacks hold a handle and resolve it when they
    // run.
    engine::Handle<inventoryButton> self(this);
    window->cancelCallback = [self] {
        if (auto* cell = self.get())
            cell->openQuantityDialog = false;
    };
    window->LoadWindow(
        "Quantity",
        [self](std::int32_t r) {
            auto* cell = self.get();
            if (!cell)
                return;
            // An answer of 0 or less sends nothing but still ends the dialog state, so the cell
            // reacts to taps again. An answer of 5 sends one use of 5 items.
            if (r > 0)
                if (auto* inventory = cell->parentInventory.get())
                    inventory->sendUseItem(cell->EMTag, r);
            cell->openQuantityDialog = false;
        },
        quantity);
}

void inventoryButton::onBeginDrag(engine::PointerEvent& eventData)
{
    if (auto* inventory = parentInventory.get())
        inventory->dragButtonStart(this, eventData.pointerId);
}

void inventoryButton::onEndDrag(engine::PointerEvent& eventData)
{
    if (auto* inventory = parentInventory.get())
        inventory->dragButtonStop(eventData.pointerId);
}

void inventoryButton::setQuantityTextParams(networkLayer::itemQuantityDisplay display,
    networkLayer::itemQuantityDisplaySize size, networkLayer::itemQuantityDisplayPositionVertical vertical,
    networkLayer::itemQuantityDisplayPositionHorizontal horizontal, std::int32_t maxValue,
    const std::optional<Color>& color, const std::optional<Color>& colorZero,
    const std::optional<Color>& sliderColor, const std::optional<Color>& sliderBackgroundColor,
    std::shared_ptr<engine::Sprite> slider, std::shared_ptr<engine::Sprite> sliderBackground,
    std::int32_t paddingLeftRight, std::int32_t paddingTopBottom)
{
    displayQuantity = display;
    displayQuantitySize = size;
    displayQuantityVertical = vertical;
    displayQuantityHorizontal = horizontal;
    quantityMaxValue = maxValue;
    displayQuantityColor = color;
    displayQuantityColorZero = colorZero;
    displaySliderColor = sliderColor;
    displaySliderBackgroundColor = sliderBackgroundColor;
    spriteSlider = std::move(slider);
    spriteBackgroundSlider = std::move(sliderBackground);
    displayPaddingLeftRight = paddingLeftRight;
    displayPaddingTopBottom = paddingTopBottom;
    // The count is not among the parameters, so this redraw shows whatever quantity holds now.
    // Code that changes quantity or a display field directly has to call setQuantityText itself.
    setQuantityText();
}

float inventoryButton::sliderFill() const
{
    if (quantityMaxValue <= 0)
        return 0.0f;
    // Divided as doubles, since an integer division would give 0 for any partly filled bar. A
    // quantity of 3 with a maximum of 4 gives 0.75; 6 of 4 is cut to 1, and a negative quantity to
    // 0.
    const double share = static_cast<double>(quantity) / static_cast<double>(quantityMaxValue);
    return static_cast<float>(std::clamp(share, 0.0, 1.0));
}

void inventoryButton::setQuantityText()
{
    using namespace networkLayer;
    // The display's objects are kept while the display lasts and only restyled, so a
    // redisplay of many cells does not remake every text.
    const auto destroy = [](auto& handle) {
        if (auto* c = handle.get())
            c->object()->destroy();
        handle = {};
    };
    // The bars belong to the slider display alone, so switching to another kind removes them; the
    // text is shared by the other kinds and goes only with NONE.
    if (displayQuantity != itemQuantityDisplay::SLIDER) {
        destroy(sldBackImg);
        destroy(sldImg);
    }
    if (displayQuantity == itemQuantityDisplay::NONE) {
        destroy(btnTxt);
        return;
    }
    engine::Scene& s = scene();
    engine::ui::Text* text = btnTxt.get();
    // A text already marked for destruction can still be reached through its handle, so it is
    // replaced instead of restyled.
    if (!text || text->isDestroyPending()) {
        engine::SceneObject* textObject = s.createUiObject("text", object());
        text = textObject->addComponent<engine::ui::Text>();
        text->setResizeTextForBestFit(true);
        text->setResizeTextMinSize(5);
        text->setMaterial("UI Font Unlit Maskable");
        text->setFont("Arial");
        text->setSupportRichText(false);
        // The label takes no raycasts, so a pointer over the number still meets the cell beneath
        // it.
        text->setRaycastTarget(false);
        btnTxt = engine::Handle<engine::ui::Text>(text);
    }
    engine::SceneObject* textObject = text->object();
    auto* rt = textObject->rectTransform();
    using Size = itemQuantityDisplaySize;
    using Vertical = itemQuantityDisplayPositionVertical;
    using engine::ui::TextAnchor;
    // Lower and upper anchor of the text's band, indexed by size and then vertical position. The
    // three sizes take 1/8, 1/4 and 1/2 of the cell's height: bands[1][1] is 0.375 to 0.625, a
    // quarter centred on the middle. The indices are the enums' numeric values, so reordering
    // those enums would change the layout.
    static constexpr float bands[3][3][2] = {
        { { 0, 0.125f }, { 0.4375f, 0.5625f }, { 0.875f, 1 } },
        { { 0, 0.25f }, { 0.375f, 0.625f }, { 0.75f, 1 } },
        { { 0, 0.5f }, { 0.25f, 0.75f }, { 0.5f, 1 } },
    };
    const int size = static_cast<int>(displayQuantitySize);
    const int vertical = static_cast<int>(displayQuantityVertical);
    // A size or position outside the table keeps a new text's own anchors and alignment.
    glm::vec2 lo { 0.5f, 0.5f }, hi { 0.5f, 0.5f };
    TextAnchor alignment = TextAnchor::UpperLeft;
    if (displayQuantitySize == Size::FULL) {
        lo = { 0, 0 };
        hi = { 1, 1 };
        alignment = TextAnchor::MiddleCenter;
    } else if (size >= 0 && size < 3 && vertical >= 0 && vertical < 3) {
        lo = { 0, bands[size][vertical][0] };
        hi = { 1, bands[size][vertical][1] };
        alignment = displayQuantityVertical == Vertical::BOTTOM ? TextAnchor::MiddleRight
            : displayQuantityVertical == Vertical::CENTER       ? TextAnchor::MiddleCenter
                                                                : TextAnchor::MiddleLeft;
    }
    rt->setAnchors(lo, hi);
    // Padding moves both corners inwards: 4 left and right gives offsets of 4 and -4, making the
    // text 8 narrower than its band.
    rt->setOffsetMin(
        { static_cast<float>(displayPaddingLeftRight), static_cast<float>(displayPaddingTopBottom) });
    rt->setOffsetMax(
        { -static_cast<float>(displayPaddingLeftRight), -static_cast<float>(displayPaddingTopBottom) });
    text->setAlignment(alignment);
    const std::string fraction = std::to_string(quantity) + "/" + std::to_string(quantityMaxValue);
    switch (displayQuantity) {
    case itemQuantityDisplay::NORMAL:
        text->setText(std::to_string(quantity));
        break;
    case itemQuantityDisplay::FRACTION:
        text->setText(fraction);
        break;
    case itemQuantityDisplay::SLIDER: {
        text->setText(fraction);
        text->setAlignment(TextAnchor::MiddleCenter);
        // Makes the bar on first use and restyles it afterwards. It spans the text's vertical
        // band, while its right anchor sets its length, so sliderFill() of 0.75 covers three
        // quarters of the cell's width. The padding does not apply to it.
        const auto bar
            = [&](engine::Handle<engine::ui::Image>& handle, const char* name, float right,
                  const std::optional<Color>& colour, const std::shared_ptr<engine::Sprite>& sprite) {
                  engine::ui::Image* image = handle.get();
                  if (!image) {
                      engine::SceneObject* o = s.createUiObject(name, object());
                      image = o->addComponent<engine::ui::Image>();
                      image->setType(engine::ui::Image::Type::Sliced);
                      image->setMaterial("UI UnLit");
                      image->setRaycastTarget(false);
                      handle = engine::Handle<engine::ui::Image>(image);
                  }
                  auto* r = image->object()->rectTransform();
                  r->setAnchors({ 0, lo.y }, { right, hi.y });
                  r->setOffsetMin({ 0, 0 });
                  r->setOffsetMax({ 0, 0 });
                  // Without a sprite of its own the bar is drawn plain, as the built-in "UISprite" draws.
                  image->setSprite(sprite);
                  image->setColor(colour ? toVec(*colour) : glm::vec4(1.0f));
              };
        // Background first, so that newly made bars have the fill after it among the cell's
        // children.
        bar(sldBackImg, "sliderBackground", 1.0f, displaySliderBackgroundColor, spriteBackgroundSlider);
        bar(sldImg, "slider", sliderFill(), displaySliderColor, spriteSlider);
        // The text may be older than the bars; moving it last keeps the fraction drawn over them.
        textObject->setAsLastSibling();
        break;
    }
    default:
        text->setText("");
        break;
    }
    // Zero has a colour of its own. If that one is unset the plain colour is used, not
    // displayQuantityColor.
    const auto& colour = quantity != 0 ? displayQuantityColor : displayQuantityColorZero;
    // Unset, the number keeps the colour a new text has.
    static const glm::vec4 plain = engine::ui::Text().color();
    text->setColor(colour ? toVec(*colour) : plain);
}
