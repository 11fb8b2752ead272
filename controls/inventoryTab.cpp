// Tab looks and the tab choice sent to the game.
#include "controls/inventoryTab.h"

#include "controls/inventoryBlock.h"
#include "engine/SceneObject.h"

// Styles a tab's two images and label, and turns its toggle being switched on into a message to
// the game followed by a change of the inventory's shown tab. Handles that are empty are skipped,
// and absent colours leave the images unchanged.
void inventoryTab::setSprites(
    std::shared_ptr<engine::Sprite> inactive, std::shared_ptr<engine::Sprite> active)
{
    if (auto* i = backImg.get())
        i->setSprite(std::move(inactive));
    if (auto* i = checkImg.get())
        i->setSprite(std::move(active));
}

void inventoryTab::setColors(
    const std::optional<documents::Color>& inactive, const std::optional<documents::Color>& active)
{
    if (auto* i = backImg.get(); i && inactive)
        i->setColor(glm::vec4(inactive->r, inactive->g, inactive->b, inactive->a));
    if (auto* i = checkImg.get(); i && active)
        i->setColor(glm::vec4(active->r, active->g, active->b, active->a));
}

void inventoryTab::setText(const std::string& text)
{
    if (auto* t = txt.get()) {
        t->setSupportRichText(false);
        t->setText(text);
    }
}

void inventoryTab::start()
{
    // Adding the listener twice would send each tab choice twice, so a repeated start does
    // nothing.
    if (listening_)
        return;
    listening_ = true;
    if (auto* t = toggle.get()) {
        engine::Handle<inventoryTab> self(this);
        t->onValueChanged.addListener([self](bool on) {
            if (auto* tab = self.get())
                tab->onToggle(on);
        });
    }
}

void inventoryTab::onToggle(bool on)
{
    // The tab being switched off stays silent; the one switched on reports the change.
    if (!on)
        return;
    auto* inventory = parentInventory.get();
    if (!inventory)
        return;
    inventory->sendUseTab(EMTag);
    inventory->setTab(this);
}
