// The "setter" element and the editor's comparison of setters.
#include "actions/model/setter.h"

#include "actions/model/NotSupportedError.h"
#include "actions/model/actionXml.h"

#include <string_view>

namespace networkLayer {

using namespace actionXml;

// Converts a setter to and from a "setter" element and compares two setters by the fields their
// type uses. Both writing entry points create the element and leave its attributes to ToXmlNode;
// reading goes from the document to its element, then fills a default setter attribute by
// attribute. The names written and read must stay in step, because an unknown name is skipped
// without an error and its value would be lost on reload.
std::unique_ptr<pugi::xml_document> setter::ToXml() const
{
    std::unique_ptr<pugi::xml_document> document = newDocument();
    ToXmlNode(document->append_child("setter"));
    return document;
}

void setter::AppendToXmlNode(pugi::xml_node xn) const
{
    ToXmlNode(xn.append_child("setter"));
}

// Attributes are appended, not replaced, so xn should be a fresh element; a second call on the
// same one would duplicate them.
void setter::ToXmlNode(pugi::xml_node xn) const
{
    writeEnum(xn, "type", type);
    writeInputFields(xn, *this);
    writeBool(xn, "enableSetter", enableSetter);
    writeBool(xn, "useOriginalValue1", useOriginalValue1);
    writeBool(xn, "useOriginalValue2", useOriginalValue2);
    writeBool(xn, "useOriginalValue3", useOriginalValue3);
}

std::unique_ptr<setter> setter::FromXml(const pugi::xml_document* XD)
{
    if (!XD)
        return nullptr;
    // Without such a child pugixml returns a null node, which the element check in the other
    // overload turns into a null result.
    return FromXml(XD->child("setter"));
}

std::unique_ptr<setter> setter::FromXml(pugi::xml_node xn)
{
    if (!isElement(xn, "setter"))
        return nullptr;
    auto result = std::make_unique<setter>();
    setter& s = *result;
    // Attributes may come in any order, and a missing one leaves the member's default. If a name
    // is repeated, the last integer that parses wins.
    for (pugi::xml_attribute attribute : xn.attributes()) {
        const std::string_view name = attribute.name();
        const char* value = attribute.value();
        // The number is cast to the enum without a range check, so an unknown type such as 9999
        // loads and is only rejected when Equals reaches its switch.
        if (name == "type")
            readInto(s.type, value);
        else if (name == "enableSetter")
            readInto(s.enableSetter, value);
        else if (name == "useOriginalValue1")
            readInto(s.useOriginalValue1, value);
        else if (name == "useOriginalValue2")
            readInto(s.useOriginalValue2, value);
        else if (name == "useOriginalValue3")
            readInto(s.useOriginalValue3, value);
        else
            readInputField(s, name, value);
    }
    return result;
}

// Looser than operator==: two enabled button setters with joyid1 = 1 and jbutton = 3 are equal
// here even if their EMTag1 differs.
bool setter::Equals(const setter* arg) const
{
    if (!arg)
        return false;
    const setter& o = *arg;
    // Past this test both types are the same, so the switch needs to look at only one. It also
    // means that an unsupported type throws only when the other setter has the same type and
    // enable flag; otherwise the answer is false.
    if (type != o.type || enableSetter != o.enableSetter)
        return false;
    switch (type) {
    case setterType::NEVER:
        return true;
    case setterType::SET_VALUE_BUTTON:
        return joyid1 == o.joyid1 && jbutton == o.jbutton;
    case setterType::SET_VALUE_AXIS:
        // All three axis slots count, each with its own useOriginalValue flag, and their order
        // matters: the same axes in swapped slots compare unequal.
        return joyid1 == o.joyid1 && joyid2 == o.joyid2 && joyid3 == o.joyid3 && jaxis1 == o.jaxis1
            && jaxis2 == o.jaxis2 && jaxis3 == o.jaxis3 && useOriginalValue1 == o.useOriginalValue1
            && useOriginalValue2 == o.useOriginalValue2 && useOriginalValue3 == o.useOriginalValue3;
    case setterType::SET_VALUE_POV:
        return joyid1 == o.joyid1 && povid == o.povid;
    case setterType::TARVIC_SET_VALUE_BUTTON:
    case setterType::TARVIC_SET_VALUE_POV:
    case setterType::INVENTORY_BLOCKS:
        return EMTag1 == o.EMTag1;
    case setterType::TARVIC_SET_VALUE_AXIS:
        return EMTag1 == o.EMTag1 && EMTag2 == o.EMTag2 && EMTag3 == o.EMTag3
            && useOriginalValue1 == o.useOriginalValue1 && useOriginalValue2 == o.useOriginalValue2
            && useOriginalValue3 == o.useOriginalValue3;
    case setterType::KEYBOARD_KEY:
        return key == o.key;
    case setterType::KEYBOARD_TEXT:
        return inputText == o.inputText;
    case setterType::KEYBOARD_MODIFIED_KEY:
        return key == o.key && modifier1 == o.modifier1 && modifier2 == o.modifier2
            && modifier3 == o.modifier3 && modifier4 == o.modifier4;
    }
    throw NotSupportedError("Setter type not supported.");
}

} // namespace networkLayer
