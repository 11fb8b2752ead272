// Free-slot look and drag entry.
#include "controls/inventoryEmpty.h"

#include "controls/inventoryBlock.h"
#include "engine/SceneObject.h"

// Applies a look to the slot's image, which is found once and then kept in a handle, and tells the
// parent inventory when a pointer enters the slot. With no image or no inventory, the call does
// nothing.
engine::ui::Image* inventoryEmpty::image()
{
    if (!img)
        img = engine::Handle<engine::ui::Image>(getComponent<engine::ui::Image>());
    return img.get();
}

void inventoryEmpty::setSprite(std::shared_ptr<engine::Sprite> sprite)
{
    if (auto* i = image())
        i->setSprite(std::move(sprite));
}

void inventoryEmpty::setColor(glm::vec4 color)
{
    if (auto* i = image())
        i->setColor(color);
}

void inventoryEmpty::onPointerEnter(engine::PointerEvent& eventData)
{
    if (auto* inventory = parentInventory.get())
        inventory->pointerEnterEmpty(this, eventData.pointerId);
}
