// A filter tab of an inventory: a toggle that shows the items of its tag and tells the game.
#pragma once

#include "documents/base/ValueForms.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <memory>
#include <optional>
#include <string>

class inventoryBlock;

// Listens to its toggle from its first frame on, so the first tab, switched on by the
// inventory at creation, sends nothing.
class inventoryTab : public engine::Component {
public:
    engine::Handle<engine::ui::Image> backImg;
    engine::Handle<engine::ui::Image> checkImg;
    engine::Handle<engine::ui::Text> txt;
    engine::Handle<engine::ui::Toggle> toggle;
    engine::Handle<inventoryBlock> parentInventory;
    std::string EMTag;
    bool notFilteredTab { false };

    void setSprites(std::shared_ptr<engine::Sprite> inactive, std::shared_ptr<engine::Sprite> active);
    void setColors(
        const std::optional<documents::Color>& inactive, const std::optional<documents::Color>& active);
    // The label, shown as plain text (tab names come from the game).
    void setText(const std::string& text);

    void start() override;

private:
    void onToggle(bool on);
    bool listening_ { false };
};
