// Creates value modifiers by type name and writes and reads their "valueModifier" element.
#pragma once

#include "actions/model/IValueModifier.h"

#include <memory>
#include <pugixml.hpp>
#include <string_view>
#include <utility>
#include <vector>

namespace networkLayer {

class valueModifierManager {
public:
    using factory = std::unique_ptr<IValueModifier> (*)();

    // The registered curves, in registration order, keyed by their valueModifierType.
    static const std::vector<std::pair<std::string_view, factory>>& typeList();

    // A new curve with its constructor's values, or none for a name that is not registered.
    static std::unique_ptr<IValueModifier> getValueModifier(std::string_view valueModifierType);

    // Appends one "valueModifier" element for valMod as the last child of node.
    static void serializeValueModifier(const IValueModifier& valMod, pugi::xml_node node);

    // The curve that xn describes; none when xn is no "valueModifier" element or its type is
    // missing or unknown. Numbers that do not parse keep the constructor's values.
    static std::unique_ptr<IValueModifier> deserializeValueModifier(pugi::xml_node xn);
};

} // namespace networkLayer
