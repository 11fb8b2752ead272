// The "action" element.
#include "actions/model/action.h"

#include "actions/model/actionXml.h"
#include "engine/Log.h"

#include <cstring>
#include <string_view>

namespace networkLayer {

using namespace actionXml;

std::unique_ptr<pugi::xml_document> action::ToXml() const
{
    std::unique_ptr<pugi::xml_document> document = newDocument();
    ToXmlNode(document->append_child("action"));
    return document;
}

void action::AppendToXmlNode(pugi::xml_node xn) const
{
    ToXmlNode(xn.append_child("action"));
}

// The attribute names must match those tested in FromXml. A field written here but not read there
// would be lost, also when a block is copied, because that goes through this form.
void action::ToXmlNode(pugi::xml_node xn) const
{
    writeEnum(xn, "type", type);
    std::string targets;
    for (std::int32_t id : targetID) {
        // Each ID is followed by a separator, the last one too: 3 and 7 become "3;7;". An empty
        // list gives an empty text, which reads back as an empty list.
        targets += std::to_string(id);
        targets += ';';
    }
    writeText(xn, "targetID", targets);
    writeFloat(xn, "valueLiteral1", valueLiteral1);
    writeFloat(xn, "valueLiteral2", valueLiteral2);
    writeFloat(xn, "valueLiteral3", valueLiteral3);
    writeInt(xn, "valueFromControlID", valueFromControlID);
    writeText(xn, "stringLiteral", stringLiteral);
    writeEnum(xn, "jctrlMode", jctrlMode);
    writeEnum(xn, "jctrlType", jctrlType);
    // The joystick, tag, key and input text fields go through this shared helper; readInputField
    // is its counterpart.
    writeInputFields(xn, *this);
}

std::unique_ptr<action> action::FromXml(const pugi::xml_document* XD)
{
    if (!XD)
        return nullptr;
    return FromXml(XD->document_element());
}

namespace {

// Splits at ';', dropping empty and unreadable parts. False when the list grows past the cap.
bool readTargets(std::vector<std::int32_t>& targets, std::string_view text)
{
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        // When no separator is left, end is npos and the part is the whole remaining text, so a
        // list without the final ';' is read as well.
        const std::string_view part = text.substr(0, end);
        if (!part.empty()) {
            if (auto id = readInt(part)) {
                // The test comes before the push, so exactly maxTargets IDs are accepted and the
                // next readable one fails. Empty and unreadable parts do not count.
                if (targets.size() >= action::maxTargets)
                    return false;
                targets.push_back(*id);
            }
        }
        // Leaving here is necessary: npos + 1 wraps to 0, so the text would never get shorter and
        // the loop would not end.
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return true;
}

} // namespace

std::unique_ptr<action> action::FromXml(pugi::xml_node xn)
{
    bool overLimit = false;
    return FromXml(xn, overLimit);
}

// overLimit is only ever set to true here, never cleared. The caller must initialise it, and can
// pass one flag through many actions to learn whether one of them failed.
std::unique_ptr<action> action::FromXml(pugi::xml_node xn, bool& overLimit)
{
    if (!isElement(xn, "action"))
        return nullptr;
    auto result = std::make_unique<action>();
    action& a = *result;
    // The attributes may come in any order, and one that is absent leaves its default. A repeated
    // targetID would add to the list, with the cap counting both.
    for (pugi::xml_attribute attribute : xn.attributes()) {
        const std::string_view name = attribute.name();
        const char* value = attribute.value();
        if (name == "targetID") {
            if (!readTargets(a.targetID, value)) {
                engine::logWarning(
                    "action: more than " + std::to_string(maxTargets) + " target IDs; the action is dropped");
                overLimit = true;
                return nullptr;
            }
        } else if (name == "type")
            readInto(a.type, value);
        else if (name == "valueLiteral1")
            readInto(a.valueLiteral1, value);
        else if (name == "valueLiteral2")
            readInto(a.valueLiteral2, value);
        else if (name == "valueLiteral3")
            readInto(a.valueLiteral3, value);
        else if (name == "valueFromControlID")
            readInto(a.valueFromControlID, value);
        else if (name == "stringLiteral")
            a.stringLiteral = value;
        else if (name == "jctrlMode")
            readInto(a.jctrlMode, value);
        else if (name == "jctrlType")
            readInto(a.jctrlType, value);
        else
            readInputField(a, name, value);
    }
    return result;
}

} // namespace networkLayer
