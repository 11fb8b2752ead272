// What one setter gathers from one batch of setter commands, and the controls it applies it to.
#pragma once

#include "actions/model/actionEnums.h"
#include "documents/base/DocumentEnums.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace networkLayer {

class UpdateInventory;

// The identity fields are copied from the setter when a command for that part of the setter
// is found, so that applying it can tell which parts received a value; a part that received
// none keeps zero or empty and a float value NaN.
class setterArgs {
public:
    setterType type = setterType::NEVER;
    std::int32_t joyid1 = 0;
    std::int32_t joyid2 = 0;
    std::int32_t joyid3 = 0;
    std::int32_t jbutton = 0;
    axis jaxis1 = axis::NULL_;
    axis jaxis2 = axis::NULL_;
    axis jaxis3 = axis::NULL_;
    std::int32_t povid = 0;
    std::int32_t pov = 0;
    std::string EMTag1;
    std::string EMTag2;
    std::string EMTag3;
    Keys key = Keys::None;
    Keys modifier1 = Keys::None;
    Keys modifier2 = Keys::None;
    Keys modifier3 = Keys::None;
    Keys modifier4 = Keys::None;
    std::string inputText;
    bool inputTextEOL = false;
    // The last inventory update gathered.
    std::shared_ptr<UpdateInventory> ui;
    // Every inventory update gathered, in batch order, `ui` last. Each one is a change (items
    // added, a quantity changed, an order), not a state, so all of them are applied.
    std::vector<std::shared_ptr<UpdateInventory>> inventoryUpdates;
    bool silentUpdate = false;
    bool status = false;
    float floatValue1 = std::numeric_limits<float>::quiet_NaN();
    float floatValue2 = std::numeric_limits<float>::quiet_NaN();
    float floatValue3 = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::int32_t> sendingCtrlIDs;
    // The batch positions of the commands counted, in the order counted (with
    // sendingCtrlIDs); the echo test reads them.
    std::vector<std::size_t> countedAt;
};

// A live control as the setter thread sees it: its record's identifier and type, and its
// object, which the main thread alone may dereference.
struct setterControl {
    std::int32_t ID { -1 };
    ctrlType type { ctrlType::NULL_ };
    engine::Handle<engine::SceneObject> GO;
};

} // namespace networkLayer
