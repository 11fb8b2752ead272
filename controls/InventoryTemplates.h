// Object templates of the inventory control, its item and empty cells and its tabs.
#pragma once

#include "shell/PrefabManager.h"

namespace controls {

// "InventoryBlock": the background image, the tab strip "Tabs" (its image carries the tabs'
// toggle group), the scroll view "ScrollView" with its content "Content", and the scroll bar
// "Scrollbar" with its handle "Handle".
shell::ObjectTemplate inventoryBlockTemplate();
shell::ObjectTemplate inventoryButtonTemplate();
shell::ObjectTemplate inventoryEmptyTemplate();
// A toggle with its off image "Background", on image "Checkmark" and label "Label".
shell::ObjectTemplate inventoryTabTemplate();

// Sets the model widget's and the inventory's templates in the registry.
void registerControlTemplates(shell::PrefabManager& prefabs);

} // namespace controls
