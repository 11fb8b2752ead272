// Texture slots of a control: which image resource dresses each part of it.
#pragma once

#include "documents/base/DocumentEnums.h"

#include <map>
#include <optional>
#include <string>

namespace networkLayer {

// One texture slot: the image resource of the current game that dresses a part of a control.
class textureData {
public:
    std::optional<std::string> name;
    bool preserveAspect { false };

    textureData() = default;
    textureData(std::optional<std::string> nameArg, bool preserveAspectArg)
        : name(std::move(nameArg))
        , preserveAspect(preserveAspectArg)
    { }

    textureData Copy() const { return *this; }
    bool operator==(const textureData&) const = default;
};

// The texture slots of one control, at most one per texture type. Slots are held by value, so
// two maps never share a slot.
class allTextureData : public std::map<texturetype, textureData> {
public:
    allTextureData Copy() const { return *this; }
};

} // namespace networkLayer
