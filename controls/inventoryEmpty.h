// A free slot of an inventory, which a dragged item can be swapped into.
#pragma once

#include "documents/base/ValueForms.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Image.h"

#include <memory>

// Reports an entering pointer to its inventory, naming itself and the pointer id, so the inventory
// can tell which slot a drag has reached. Both handles may be empty; leaving the slot has no
// effect, as the exit handler does nothing.
class inventoryBlock;

class inventoryEmpty : public engine::Component,
                       public engine::PointerEnterHandler,
                       public engine::PointerExitHandler {
public:
    engine::Handle<inventoryBlock> parentInventory;
    engine::Handle<engine::ui::Image> img;

    void setSprite(std::shared_ptr<engine::Sprite> sprite);
    void setColor(glm::vec4 color);

    void onPointerEnter(engine::PointerEvent& eventData) override;
    void onPointerExit(engine::PointerEvent&) override { }

private:
    engine::ui::Image* image();
};
