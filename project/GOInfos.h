// One entry of the live-control registry: a control's object and its record.
#pragma once

#include "documents/templateCtrl.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

#include <memory>
#include <utility>

namespace project {

// The object is held by a handle: an entry whose object was destroyed some other way reads
// empty, and every walk of the registry skips it.
struct GOInfos {
    engine::Handle<engine::SceneObject> GO;
    std::shared_ptr<networkLayer::templateCtrl> data;
    GOInfos() = default;
    GOInfos(engine::Handle<engine::SceneObject> GOArg, std::shared_ptr<networkLayer::templateCtrl> dataArg)
        : GO(std::move(GOArg))
        , data(std::move(dataArg))
    { }
};

} // namespace project
