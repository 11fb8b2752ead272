// The context menu's object template, and its hand-out to every control template.
#pragma once

#include "shell/PrefabManager.h"

namespace editmode {

// A column of entries ("EditParamButton", "AddTemplateButton", "DuplicateButton",
// "SendBackButton", "SendToScreenButton", "SpacerRatio", "LockRatioToggle",
// "AutoresizeChildrenToggle", "Spacer", "DeleteButton", "deleteCtrlTemplateButton") in a
// vertical layout: a hidden entry takes no room, and the menu fits its height to the shown
// ones. The entries lie on the root's child "Content"; the root carries the ContextualMenuManager
// (selectable), its pivot is its top-left corner, and its own canvas sorts above the live controls and the
// edit menu. Every entry relays its presses and releases to the manager.
shell::ObjectTemplate contextMenuTemplate();

// Makes that menu the menuCont of every bridge the control templates build. Run once the
// control templates are set.
void installContextMenu(shell::PrefabManager& prefabs);

} // namespace editmode
