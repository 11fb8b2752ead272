// The block shapes the simple action panel recognises, and where their edited actions sit.
#pragma once

#include "actions/model/actionBlock.h"
#include "documents/base/DocumentEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace editors {

// Where an action sits in a block: a root node, optionally that root's child node, and the
// action's index in the node. Places survive a copy of the block, where pointers would not.
struct ActionPlace {
    int root { 0 };
    int child { -1 };
    int action { 0 };

    bool operator==(const ActionPlace&) const = default;
};

// The action at that place, or null when the block has no such node or action.
networkLayer::action* actionAt(networkLayer::actionBlock& block, const ActionPlace& place);
const networkLayer::action* actionAt(const networkLayer::actionBlock& block, const ActionPlace& place);

// The widgets a row block shows for one output mode.
enum RowWidget : unsigned {
    JoystickWidget = 1u << 0,
    AxisWidget = 1u << 1,
    ButtonWidget = 1u << 2,
    POVWidget = 1u << 3,
    KeyWidget = 1u << 4,
    ModifierWidget = 1u << 5,
    TagWidget = 1u << 6,
    TextWidget = 1u << 7,
    EOLWidget = 1u << 8,
};

// The label and widgets of a row block in one output mode; no label means the mode has no
// entry and the block stays unlabelled and empty.
struct RowEntry {
    std::string label;
    unsigned widgets { 0 };
    bool has() const { return !label.empty(); }
};

// One row block of a recognised layout: the actions it edits (the first is the reference
// action), the numbered field it edits, and its entry per output mode.
struct RowBlock {
    std::vector<ActionPlace> actions;
    int level { 1 };
    RowEntry vjoy;
    RowEntry keyboard;
    RowEntry tarvic;

    const RowEntry* entryFor(networkLayer::joyCtrlMode mode) const;
};

// The row blocks of a recognised shape, block 1 first (at most four).
struct RecognisedLayout {
    std::vector<RowBlock> blocks;
};

// The layout of the block for a control of that type, or none when its shape is not one of
// the default shapes of the type. Gauges and inventories have no action layout: their row
// is built from the block's setter.
std::optional<RecognisedLayout> recogniseShape(
    const networkLayer::actionBlock& block, networkLayer::ctrlType type);

} // namespace editors
