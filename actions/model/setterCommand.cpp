// The "setterCommand" element: its writer and its tolerant reader.
#include "actions/model/setterCommand.h"

#include "actions/model/actionXml.h"

#include <cmath>
#include <string_view>

namespace networkLayer {

using namespace actionXml;

namespace {

// The integer fields that read 0 when their value does not parse.
std::int32_t intOrZero(std::string_view text)
{
    return readInt(text).value_or(0);
}

// Server values reach sliders and gauges: NaN or infinity would stick there, so they read as
// a value that does not parse.
float finiteOrZero(std::string_view text)
{
    // The emptiness test must come first, because dereferencing an empty optional is undefined.
    // Text such as "nan" or "inf", if the parser accepts it, passes that test and is stopped by
    // isfinite.
    const std::optional<float> value = readFloat(text);
    return value && std::isfinite(*value) ? *value : 0.0f;
}

} // namespace

std::unique_ptr<pugi::xml_document> setterCommand::ToXml() const
{
    std::unique_ptr<pugi::xml_document> document = newDocument();
    // append_child gives a lightweight handle into the document, so passing it by value still puts
    // the attributes into the tree that is returned.
    ToXmlNode(document->append_child("setterCommand"));
    return document;
}

void setterCommand::AppendToXmlNode(pugi::xml_node xn) const
{
    ToXmlNode(xn.append_child("setterCommand"));
}

// The names written here must match the ones compared in FromXml, since an unknown name is skipped
// there without a word. A new field needs a line here and a branch there, or it is lost on a round
// trip while the defaulted operator== still compares it.
void setterCommand::ToXmlNode(pugi::xml_node xn) const
{
    writeEnum(xn, "type", type);
    writeInt(xn, "joyid", joyid);
    writeInt(xn, "jbutton", jbutton);
    writeInt(xn, "povid", povid);
    writeInt(xn, "pov", pov);
    writeEnum(xn, "jaxis", jaxis);
    writeText(xn, "EMTag", EMTag);
    writeEnum(xn, "key", key);
    writeEnum(xn, "modifier1", modifier1);
    writeEnum(xn, "modifier2", modifier2);
    writeEnum(xn, "modifier3", modifier3);
    writeEnum(xn, "modifier4", modifier4);
    writeText(xn, "inputText", inputText);
    writeBool(xn, "inputTextEOL", inputTextEOL);
    writeBool(xn, "silentUpdate", silentUpdate);
    writeBool(xn, "status", status);
    writeFloat(xn, "value", value);
    writeFloat(xn, "originalValue", originalValue);
    writeText(xn, "EMValue", EMValue);
    writeInt(xn, "sendingCtrlID", sendingCtrlID);
    // An absent address is handed over as empty text. The reader leaves updatedFrom empty both
    // when the attribute is missing and when its text is no address, so "none" survives the round
    // trip.
    writeText(xn, "updatedFrom", updatedFrom ? updatedFrom->to_string() : std::string());
}

std::unique_ptr<setterCommand> setterCommand::FromXml(const pugi::xml_document* XD)
{
    // A document without this root gives an empty node from child(), which the overload below
    // turns into none, so only the null pointer needs a test here.
    if (!XD)
        return nullptr;
    return FromXml(XD->child("setterCommand"));
}

std::unique_ptr<setterCommand> setterCommand::FromXml(pugi::xml_node xn)
{
    if (!isElement(xn, "setterCommand"))
        return nullptr;
    auto result = std::make_unique<setterCommand>();
    setterCommand& s = *result;
    // Each field starts at its constructor value and changes only if its attribute turns up.
    // Missing and unreadable can therefore differ: sendingCtrlID stays -1 when the attribute is
    // absent, but becomes 0 when its text does not parse.
    for (pugi::xml_attribute attribute : xn.attributes()) {
        // The string_view makes the comparisons below compare characters; a plain const char*
        // against a literal would compare addresses.
        const std::string_view name = attribute.name();
        const char* value = attribute.value();
        if (name == "type")
            readInto(s.type, value);
        else if (name == "joyid")
            s.joyid = intOrZero(value);
        else if (name == "jbutton")
            s.jbutton = intOrZero(value);
        else if (name == "povid")
            s.povid = intOrZero(value);
        else if (name == "pov")
            s.pov = intOrZero(value);
        else if (name == "jaxis")
            readInto(s.jaxis, value);
        else if (name == "EMTag")
            s.EMTag = value;
        else if (name == "key")
            readInto(s.key, value);
        else if (name == "modifier1")
            readInto(s.modifier1, value);
        else if (name == "modifier2")
            readInto(s.modifier2, value);
        else if (name == "modifier3")
            readInto(s.modifier3, value);
        else if (name == "modifier4")
            readInto(s.modifier4, value);
        else if (name == "inputText")
            s.inputText = value;
        else if (name == "inputTextEOL")
            readInto(s.inputTextEOL, value);
        else if (name == "silentUpdate")
            readInto(s.silentUpdate, value);
        else if (name == "status")
            readInto(s.status, value);
        else if (name == "value")
            s.value = finiteOrZero(value);
        else if (name == "originalValue")
            s.originalValue = finiteOrZero(value);
        else if (name == "EMValue")
            s.EMValue = value;
        else if (name == "sendingCtrlID")
            s.sendingCtrlID = intOrZero(value);
        else if (name == "updatedFrom") {
            // The overload with an error code reports bad text through that code instead of
            // throwing, which this reader promises not to do.
            asio::error_code error;
            asio::ip::address address = asio::ip::make_address(value, error);
            if (error)
                s.updatedFrom.reset();
            else
                s.updatedFrom = address;
        }
    }
    return result;
}

} // namespace networkLayer
