// An item cell of an inventory: tap to use, long press for a quantity, drag to reorder; shows the item's
// count.
#pragma once

#include "documents/UpdateInventory.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PeriodicTimer.h"
#include "engine/PointerEvent.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class inventoryBlock;

// The long-press timer fires on a thread of its own; its handler only hands the press to
// the main thread, which stops the timer (one dialog per press) and opens the quantity
// dialog. The dialog's answer reaches the cell through a handle, so a cell destroyed
// meanwhile is simply not told. Everything else runs on the main thread.
class inventoryButton : public engine::Component,
                        public engine::PointerDownHandler,
                        public engine::PointerUpHandler,
                        public engine::PointerEnterHandler,
                        public engine::PointerExitHandler,
                        public engine::BeginDragHandler,
                        public engine::DragHandler,
                        public engine::EndDragHandler {
public:
    using Color = documents::Color;
    static constexpr std::chrono::milliseconds longPressPeriod { 2000 };
    // Made on the first frame; tests install a timer they fire by hand.
    static inline engine::PeriodicTimer::Factory timerFactory;

    engine::Handle<inventoryBlock> parentInventory;
    std::string EMTag;
    std::int32_t quantity { 0 };
    // Only the pressed colour is used (press darkening).
    glm::vec4 pressedColor { 200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f };
    networkLayer::itemOrderData IOD;
    bool pointerDown { false };
    bool pointerOver { false };
    bool hasBeenDragged { false };
    bool openQuantityDialog { false };
    engine::Handle<engine::ui::Image> img;
    networkLayer::itemQuantityDisplay displayQuantity { networkLayer::itemQuantityDisplay::NONE };
    networkLayer::itemQuantityDisplaySize displayQuantitySize {
        networkLayer::itemQuantityDisplaySize::SMALL
    };
    networkLayer::itemQuantityDisplayPositionVertical displayQuantityVertical {
        networkLayer::itemQuantityDisplayPositionVertical::BOTTOM
    };
    networkLayer::itemQuantityDisplayPositionHorizontal displayQuantityHorizontal {
        networkLayer::itemQuantityDisplayPositionHorizontal::RIGHT
    };
    std::int32_t quantityMaxValue { 0 };
    std::optional<Color> displayQuantityColor, displayQuantityColorZero, displaySliderColor,
        displaySliderBackgroundColor;
    std::shared_ptr<engine::Sprite> spriteSlider, spriteBackgroundSlider;
    std::int32_t displayPaddingLeftRight { 0 }, displayPaddingTopBottom { 0 };
    engine::Handle<engine::ui::Text> btnTxt;
    engine::Handle<engine::ui::Image> sldBackImg, sldImg;

    void setSprite(std::shared_ptr<engine::Sprite> sprite);
    void setColor(const std::optional<Color>& color);
    void setQuantityTextParams(networkLayer::itemQuantityDisplay display,
        networkLayer::itemQuantityDisplaySize size,
        networkLayer::itemQuantityDisplayPositionVertical vertical,
        networkLayer::itemQuantityDisplayPositionHorizontal horizontal, std::int32_t maxValue,
        const std::optional<Color>& color, const std::optional<Color>& colorZero,
        const std::optional<Color>& sliderColor, const std::optional<Color>& sliderBackgroundColor,
        std::shared_ptr<engine::Sprite> slider, std::shared_ptr<engine::Sprite> sliderBackground,
        std::int32_t paddingLeftRight, std::int32_t paddingTopBottom);
    void setQuantityText();
    void updateSpriteIfNeeded(const std::vector<std::shared_ptr<engine::Sprite>>& sprites);
    // The bar's share of the width: quantity / maximum within 0..1, 0 without a positive maximum.
    float sliderFill() const;

    void start() override;
    void onDestroy() override;
    void onDisable() override;
    void onPointerDown(engine::PointerEvent& eventData) override;
    void onPointerUp(engine::PointerEvent& eventData) override;
    void onPointerEnter(engine::PointerEvent& eventData) override;
    void onPointerExit(engine::PointerEvent& eventData) override;
    void onBeginDrag(engine::PointerEvent& eventData) override;
    void onDrag(engine::PointerEvent&) override { }
    void onEndDrag(engine::PointerEvent& eventData) override;

    // The long press as it reaches the main thread (the timer's first firing).
    void longPress();

private:
    engine::ui::Image* image();
    void stopTimer();

    std::unique_ptr<engine::PeriodicTimer> timer_;
    std::shared_ptr<std::atomic<bool>> fired_ = std::make_shared<std::atomic<bool>>(false);
    bool darkened_ { false };
};
