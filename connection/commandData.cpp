// Writing, reading and merging of input commands.
#include "connection/commandData.h"

#include "connection/CommandEnvelope.h"
#include "connection/commandDataBlock.h"
#include "documents/base/ValueForms.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace networkLayer {

using commands::commandType;
namespace text = documents;

namespace {

// The assignment copies the text into the document, so the temporary strings passed here may die
// right after the call. Nothing looks for an existing attribute of that name: a second put with
// the same name would leave two on the element.
void put(pugi::xml_node element, const char* name, const std::string& value)
{
    element.append_attribute(name) = value.c_str();
}

// The enumeration travels as its decimal number, which is the form readGuarded parses back.
template <typename Enum> void putEnum(pugi::xml_node element, const char* name, Enum value)
{
    put(element, name, text::formatInt(static_cast<int32_t>(value)));
}

// Enumerations and the command number keep their value when the text does not parse.
template <typename Enum> void readGuarded(pugi::xml_attribute attribute, Enum& field)
{
    // The number is cast without checking that an enumerator exists for it, so code that switches
    // on these fields needs a default branch.
    if (auto number = text::parseInt(attribute.value()))
        field = static_cast<Enum>(*number);
}

// Unlike readGuarded this overwrites the field's initial value. A `sendingCtrlID` of "x" therefore
// reads as 0, while a command without that attribute keeps -1.
int32_t readInt(pugi::xml_attribute attribute)
{
    return text::parseInt(attribute.value()).value_or(0);
}

// The zero fallback also protects the merging: fuseInto adds relative mouse movements together,
// and a single infinity or NaN would stay in the sum through later additions.
float readFloat(pugi::xml_attribute attribute)
{
    std::optional<float> number = text::parseFloat(attribute.value());
    // Non-finite values are refused like unreadable ones: nothing downstream can use them.
    return number && std::isfinite(*number) ? *number : 0.0f;
}

// Text that does not parse counts as false, so an unreadable `status` is handled like a release.
bool readBool(pugi::xml_attribute attribute)
{
    return text::parseBool(attribute.value()).value_or(false);
}

} // namespace

// The list matches the cases of ToXmlNode and fuseInto. A new kind of input command has to be
// added to all three, or it is recognised here but sent without its fields or refused by the
// merge.
bool commandData::isInputCommand(commandType type)
{
    switch (type) {
    case commandType::VJOY_SET_BUTTON:
    case commandType::VJOY_SET_HAT:
    case commandType::VJOY_SET_AXIS:
    case commandType::TARVIC_PUSH_DATA:
    case commandType::VIRTUAL_KEYBOARD_SIMULATE_KEY:
    case commandType::VIRTUAL_KEYBOARD_SIMULATE_TEXT_INPUT:
    case commandType::VIRTUAL_KEYBOARD_SIMULATE_MODIFIED_KEY:
    case commandType::VIRTUAL_MOUSE_SIMULATE_EVENT:
        return true;
    default:
        return false;
    }
}

void commandData::ToXmlNode(pugi::xml_node element) const
{
    // The attributes end up in the order of the put calls, so moving a line changes the bytes
    // sent. These two come before the switch because every kind carries them, including one that
    // has no case below.
    putEnum(element, "commandType", CT);
    put(element, "sendingCtrlID", text::formatInt(sendingCtrlID));
    // Only the fields of the command's own kind are written. A value left in another kind's field
    // is not sent, and the receiving FromXml leaves that field at its initial value.
    switch (CT) {
    case commandType::VJOY_SET_BUTTON:
        put(element, "jbutton", text::formatInt(jbutton));
        put(element, "joyid", text::formatInt(joyid));
        put(element, "status", text::formatBool(status));
        break;
    case commandType::VJOY_SET_HAT:
        put(element, "pov", text::formatInt(pov));
        put(element, "povid", text::formatInt(povid));
        put(element, "joyid", text::formatInt(joyid));
        break;
    case commandType::VJOY_SET_AXIS:
        putEnum(element, "jaxis", jaxis);
        put(element, "value", text::formatFloat(value));
        put(element, "originalValue", text::formatFloat(originalValue));
        put(element, "joyid", text::formatInt(joyid));
        break;
    case commandType::TARVIC_PUSH_DATA:
        put(element, "EMTag", EMTag);
        put(element, "EMValue", EMValue);
        putEnum(element, "EMtype", EMtype);
        break;
    case commandType::VIRTUAL_KEYBOARD_SIMULATE_KEY:
        putEnum(element, "key", key);
        put(element, "status", text::formatBool(status));
        break;
    case commandType::VIRTUAL_KEYBOARD_SIMULATE_TEXT_INPUT:
        put(element, "inputText", inputText);
        put(element, "inputTextEOL", text::formatBool(inputTextEOL));
        break;
    case commandType::VIRTUAL_KEYBOARD_SIMULATE_MODIFIED_KEY:
        putEnum(element, "key", key);
        putEnum(element, "modifier1", modifier1);
        putEnum(element, "modifier2", modifier2);
        putEnum(element, "modifier3", modifier3);
        putEnum(element, "modifier4", modifier4);
        put(element, "status", text::formatBool(status));
        break;
    // All six fields go out whatever mouseType is, so a plain button event also carries its scroll
    // and position values.
    case commandType::VIRTUAL_MOUSE_SIMULATE_EVENT:
        putEnum(element, "mouseType", mouseType);
        putEnum(element, "mouseBtn", mouseBtn);
        put(element, "scroll", text::formatInt(scroll));
        put(element, "mouseX", text::formatFloat(mouseX));
        put(element, "mouseY", text::formatFloat(mouseY));
        put(element, "absolute", text::formatBool(absolute));
        break;
    default:
        // The element is not taken out again: the caller's document keeps a `command` that has
        // just the two common attributes.
        engine::logWarning("Current command not supported!");
        break;
    }
}

// The element name is the one FromXml insists on and decodeCommandBlock searches for, so the three
// have to change together.
void commandData::appendToXmlNode(pugi::xml_node parent) const
{
    ToXmlNode(parent.append_child("command"));
}

// The document should be empty on entry. The declaration has to be the first node, and a second
// call on the same document would append a second declaration and root.
void commandData::ToXml(pugi::xml_document& document) const
{
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    ToXmlNode(document.append_child("command"));
}

// The document is built anew on each call, so the bytes show the fields as they are now, with
// every merge made into this command up to this point.
std::vector<uint8_t> commandData::GetBytes()
{
    pugi::xml_document document;
    ToXml(document);
    return commands::documentBytes(document);
}

std::unique_ptr<commandData> commandData::FromXml(pugi::xml_node element)
{
    // An empty node handle is accepted and gives nullptr, which lets callers pass the result of a
    // failed lookup straight in.
    if (!element || element.type() != pugi::node_element || std::string_view(element.name()) != "command")
        return nullptr;
    auto command = std::make_unique<commandData>();
    // Attributes are taken as they come, without regard to the kind of command, so their order in
    // the element does not matter. When a name occurs twice the later one wins, except that
    // unreadable enumeration text leaves the earlier value standing.
    for (pugi::xml_attribute attribute : element.attributes()) {
        std::string_view name = attribute.name();
        if (name == "commandType")
            readGuarded(attribute, command->CT);
        else if (name == "jaxis")
            readGuarded(attribute, command->jaxis);
        else if (name == "EMtype")
            readGuarded(attribute, command->EMtype);
        else if (name == "key")
            readGuarded(attribute, command->key);
        else if (name == "modifier1")
            readGuarded(attribute, command->modifier1);
        else if (name == "modifier2")
            readGuarded(attribute, command->modifier2);
        else if (name == "modifier3")
            readGuarded(attribute, command->modifier3);
        else if (name == "modifier4")
            readGuarded(attribute, command->modifier4);
        else if (name == "mouseType")
            readGuarded(attribute, command->mouseType);
        else if (name == "mouseBtn")
            readGuarded(attribute, command->mouseBtn);
        else if (name == "joyid")
            command->joyid = readInt(attribute);
        else if (name == "jbutton")
            command->jbutton = readInt(attribute);
        else if (name == "povid")
            command->povid = readInt(attribute);
        else if (name == "pov")
            command->pov = readInt(attribute);
        else if (name == "scroll")
            command->scroll = readInt(attribute);
        else if (name == "sendingCtrlID")
            command->sendingCtrlID = readInt(attribute);
        else if (name == "value")
            command->value = readFloat(attribute);
        else if (name == "originalValue")
            command->originalValue = readFloat(attribute);
        else if (name == "mouseX")
            command->mouseX = readFloat(attribute);
        else if (name == "mouseY")
            command->mouseY = readFloat(attribute);
        else if (name == "status")
            command->status = readBool(attribute);
        else if (name == "inputTextEOL")
            command->inputTextEOL = readBool(attribute);
        else if (name == "absolute")
            command->absolute = readBool(attribute);
        else if (name == "EMTag")
            command->EMTag = attribute.value();
        else if (name == "EMValue")
            command->EMValue = attribute.value();
        else if (name == "inputText")
            command->inputText = attribute.value();
    }
    // A command comes back even when `commandType` was absent or unreadable; CT is then still 0.
    // Callers that need a known kind have to test CT themselves, for instance with isInputCommand.
    return command;
}

std::unique_ptr<commandData> commandData::FromXml(const pugi::xml_document* document)
{
    // A document without a root element needs no test of its own: document_element then gives an
    // empty node, which the other overload turns into nullptr.
    if (document == nullptr)
        return nullptr;
    return FromXml(document->document_element());
}

bool commandData::fuseInto(commandData& pending) const
{
    // Every test that can refuse the merge comes before the first write to `pending`. A false
    // result thus means the pending command is unchanged, and the Fuse loops can go on to try the
    // next one.
    if (pending.CT != CT)
        return false;
    switch (CT) {
    case commandType::VJOY_SET_BUTTON:
        if (pending.joyid != joyid || pending.jbutton != jbutton)
            return false;
        pending.status = status;
        break;
    case commandType::VJOY_SET_HAT:
        // Device and hat together form the target; the direction is the state that gets replaced.
        if (pending.joyid != joyid || pending.povid != povid)
            return false;
        pending.pov = pov;
        break;
    case commandType::VJOY_SET_AXIS:
        // With 0.2 pending for an axis and 0.5 arriving for the same axis and device, one command
        // with 0.5 remains. Both values are copied together so that the pair sent belongs to one
        // reading.
        if (pending.joyid != joyid || pending.jaxis != jaxis)
            return false;
        pending.value = value;
        pending.originalValue = originalValue;
        break;
    case commandType::TARVIC_PUSH_DATA:
        // A pending inventory push takes no later value even when the tags are equal, so it keeps
        // its own entry in the list.
        if (pending.EMTag != EMTag || pending.EMtype == EMType::INVENTORY)
            return false;
        pending.EMValue = EMValue;
        break;
    case commandType::VIRTUAL_KEYBOARD_SIMULATE_KEY:
        if (pending.key != key)
            return false;
        pending.status = status;
        break;
    case commandType::VIRTUAL_KEYBOARD_SIMULATE_TEXT_INPUT:
        if (pending.inputText != inputText || pending.inputTextEOL != inputTextEOL)
            return false;
        break;
    case commandType::VIRTUAL_KEYBOARD_SIMULATE_MODIFIED_KEY:
        // The modifiers are compared slot by slot. The same two modifiers in swapped slots count
        // as a different target and stay separate commands.
        if (pending.key != key || pending.modifier1 != modifier1 || pending.modifier2 != modifier2
            || pending.modifier3 != modifier3 || pending.modifier4 != modifier4)
            return false;
        pending.status = status;
        break;
    case commandType::VIRTUAL_MOUSE_SIMULATE_EVENT:
        // Merging a position into a movement (or the reverse) would apply one as the other,
        // and replacing a pending movement would lose motion: moves merge only with moves of
        // the same kind, and movements add up.
        if (pending.mouseType != mouseEventType::MOVE || mouseType != mouseEventType::MOVE
            || pending.absolute != absolute)
            return false;
        // An absolute (100, 50) followed by (120, 60) leaves (120, 60). Relative movements of (3,
        // -1) and (2, 4) leave (5, 3), the same total distance as sending both.
        if (absolute) {
            pending.mouseX = mouseX;
            pending.mouseY = mouseY;
        } else {
            pending.mouseX += mouseX;
            pending.mouseY += mouseY;
        }
        break;
    default:
        return false;
    }
    // Reached only after a merge, so the pending command names the control that supplied its
    // latest state.
    pending.sendingCtrlID = sendingCtrlID;
    return true;
}

// Both Fuse overloads use this to choose the backward search. Button and wheel events take the
// forward loop instead, where fuseInto refuses them, so they always end up as entries of their
// own.
bool commandData::isMouseMove() const
{
    return CT == commandType::VIRTUAL_MOUSE_SIMULATE_EVENT && mouseType == mouseEventType::MOVE;
}

bool commandData::Fuse(std::vector<commandData>& CDList) const
{
    // For a list of move, button press, key and a new move, the search skips the key, stops at the
    // press and returns false. The caller then appends the move after the press.
    if (isMouseMove()) {
        // The server plays the list in order, so a move merged past a button, wheel or other
        // move would land on the wrong side of it: a drag between a press and its release
        // would collapse onto the press. Only the latest mouse command can take a move.
        for (auto pending = CDList.rbegin(); pending != CDList.rend(); ++pending)
            if (pending->CT == CT)
                return fuseInto(*pending);
        // No mouse command is pending, so there is nothing to merge with and the move becomes a
        // new entry.
        return false;
    }
    // A same-kind command with another target does not end this search. A merged command keeps the
    // place of the pending one, so its newer state goes out ahead of commands of other kinds
    // queued in between.
    for (commandData& pending : CDList)
        if (pending.CT == CT && fuseInto(pending))
            return true;
    return false;
}

bool commandData::Fuse(TCPLayer::sendQueueList& with)
{
    if (isMouseMove()) {
        // As in a block's list; a block waiting behind the candidate, or an item of unknown
        // content, may hold mouse events of its own and so keeps the move behind it.
        for (auto item = with.rbegin(); item != with.rend(); ++item) {
            // The cast tells a single command from a block or another sort of item. The nearest
            // single mouse command decides the outcome, whether it accepts the move or not.
            if (auto* pending = dynamic_cast<commandData*>(item->get())) {
                if (pending->CT == CT)
                    return fuseInto(*pending);
                // Keyboard, joystick and similar commands do not affect the pointer, so the move
                // may pass them.
                continue;
            }
            // A block is passed only when none of its commands is a mouse event. The move is never
            // merged into the block itself.
            auto* block = dynamic_cast<commandDataBlock*>(item->get());
            if (block == nullptr
                || std::any_of(block->CDList.begin(), block->CDList.end(),
                    [this](const commandData& command) { return command.CT == CT; }))
                return false;
        }
        return false;
    }
    // Only commands queued on their own are candidates here. Blocks give a null cast and are
    // skipped without looking at what they hold.
    for (const std::shared_ptr<TCPLayer::ISendQueue>& item : with) {
        auto* pending = dynamic_cast<commandData*>(item.get());
        if (pending != nullptr && pending->CT == CT && fuseInto(*pending))
            return true;
    }
    return false;
}

std::vector<commandData> decodeCommandBlock(pugi::xml_node element)
{
    std::vector<commandData> list;
    // Children that have another name are skipped, and an element without matching children gives
    // an empty list. A child is kept whatever its commandType is, so the result can hold kinds
    // that isInputCommand denies.
    for (pugi::xml_node child : element.children("command"))
        if (std::unique_ptr<commandData> command = commandData::FromXml(child))
            list.push_back(std::move(*command));
    return list;
}

} // namespace networkLayer
