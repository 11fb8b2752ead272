// The registry of curve types and the "valueModifier" element.
#include "actions/model/valueModifierManager.h"

#include "actions/model/actionXml.h"
#include "actions/model/cubicValueModifier.h"
#include "actions/model/deadZoneValueModifier.h"
#include "actions/model/invertAxisZoneValueModifier.h"
#include "actions/model/linearValueModifier.h"

#include <cstring>

namespace networkLayer {

namespace {

// Gives one plain function per curve class, all with the same signature, so that their addresses
// fit the factory type in the list. The concrete pointer converts to the interface pointer on
// return.
template <class T> std::unique_ptr<IValueModifier> make()
{
    return std::make_unique<T>();
}

using getter = float (IValueModifier::*)() const;
using setterFn = void (IValueModifier::*)(float);
// Ties an attribute name to its accessors. The member pointers refer to virtual functions, so a
// call through them reaches the override of the actual curve. Comparison, writer and reader all
// walk the same table, so an entry added there takes effect in all three.
struct numberAttribute {
    const char* name;
    getter get;
    setterFn set;
};

// The nine numbers in writer order.
constexpr numberAttribute numberAttributes[] = {
    { "activeMin", &IValueModifier::activeMin, &IValueModifier::setActiveMin },
    { "activeMax", &IValueModifier::activeMax, &IValueModifier::setActiveMax },
    { "rangeHigh", &IValueModifier::rangeHigh, &IValueModifier::setRangeHigh },
    { "rangeLow", &IValueModifier::rangeLow, &IValueModifier::setRangeLow },
    { "xOffset", &IValueModifier::xOffset, &IValueModifier::setXOffset },
    { "yOffset", &IValueModifier::yOffset, &IValueModifier::setYOffset },
    { "powerFactorLow", &IValueModifier::powerFactorLow, &IValueModifier::setPowerFactorLow },
    { "powerFactorHigh", &IValueModifier::powerFactorHigh, &IValueModifier::setPowerFactorHigh },
    { "deadValue", &IValueModifier::deadValue, &IValueModifier::setDeadValue },
};

} // namespace

bool sameValueModifier(const IValueModifier& a, const IValueModifier& b)
{
    if (a.valueModifierType() != b.valueModifierType())
        return false;
    for (const auto& attribute : numberAttributes) {
        const float x = (a.*attribute.get)();
        const float y = (b.*attribute.get)();
        // Compares bits, not numbers: two NaNs with the same bits count as equal, while 0.0 and
        // -0.0 count as different. With == both results would be reversed.
        if (std::memcmp(&x, &y, sizeof x) != 0)
            return false;
    }
    return true;
}

const std::vector<std::pair<std::string_view, valueModifierManager::factory>>&
valueModifierManager::typeList()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Each name must equal what that class returns from valueModifierType(), because the
    // writer stores that text and the reader looks it up here.
    static const std::vector<std::pair<std::string_view, factory>> list = {
        { "linearValueModifier", &make<linearValueModifier> },
        { "cubicValueModifier", &make<cubicValueModifier> },
        { "deadZoneValueModifier", &make<deadZoneValueModifier> },
        { "invertAxisZoneValueModifier", &make<invertAxisZoneValueModifier> },
    };
    return list;
}

std::unique_ptr<IValueModifier> valueModifierManager::getValueModifier(std::string_view valueModifierType)
{
    for (const auto& [name, create] : typeList())
        if (name == valueModifierType)
            return create();
    return nullptr;
}

void valueModifierManager::serializeValueModifier(const IValueModifier& valMod, pugi::xml_node node)
{
    pugi::xml_node element = node.append_child("valueModifier");
    actionXml::writeText(element, "type", valMod.valueModifierType());
    // Table order puts the ranges before the power factors. The order matters because the reader
    // calls the setters in document order, and a setter may depend on numbers set earlier.
    for (const auto& attribute : numberAttributes)
        actionXml::writeFloat(element, attribute.name, (valMod.*attribute.get)());
}

std::unique_ptr<IValueModifier> valueModifierManager::deserializeValueModifier(pugi::xml_node xn)
{
    if (!xn || xn.type() != pugi::node_element || std::strcmp(xn.name(), "valueModifier") != 0)
        return nullptr;
    pugi::xml_attribute type = xn.attribute("type");
    if (!type)
        return nullptr;
    // The curve must exist before the numbers are read, since they are applied through its own
    // setters on top of its constructor values.
    std::unique_ptr<IValueModifier> modifier = getValueModifier(type.value());
    if (!modifier)
        return nullptr;
    // Document order, so that a linear curve's slopes follow its ranges whatever the order.
    for (pugi::xml_attribute attribute : xn.attributes()) {
        // An attribute missing from the table, "type" among them, runs through this loop without
        // effect.
        for (const auto& known : numberAttributes) {
            if (std::strcmp(attribute.name(), known.name) != 0)
                continue;
            // The condition tests whether a number was read, not whether it is nonzero, so "0" is
            // still applied.
            if (auto value = actionXml::readFloat(attribute.value()))
                ((*modifier).*known.set)(*value);
            break;
        }
    }
    return modifier;
}

} // namespace networkLayer
