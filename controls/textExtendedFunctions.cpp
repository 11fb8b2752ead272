// The text control's server updates.
#include "controls/textExtendedFunctions.h"

#include "engine/SceneObject.h"
#include "engine/ui/Text.h"

// Writes to the first text widget in the control's tree, inactive ones included; without one,
// nothing happens.
void textExtendedFunctions::SilentUpdate(const networkLayer::UpdatableArgs& args)
{
    if (auto* t = getComponentInChildren<engine::ui::Text>(true))
        t->setText(args.updateString.value_or(std::string()));
}
