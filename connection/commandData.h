// One input command for the PC: its record, XML form, bytes and the merge into pending commands.
#pragma once

#include "actions/model/inputTypes.h"
#include "connection/commandType.h"
#include "documents/base/DocumentEnums.h"
#include "link/ISendQueue.h"

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace networkLayer {

class commandData : public TCPLayer::ISendQueue {
public:
    commands::commandType CT = static_cast<commands::commandType>(0);
    int32_t joyid = 0;
    int32_t jbutton = 0;
    bool status = false;
    axis jaxis = axis::NULL_;
    float value = 0;
    float originalValue = 0;
    int32_t povid = 0;
    int32_t pov = 0;
    std::string EMTag;
    std::string EMValue;
    EMType EMtype = EMType::NONE;
    Keys key = Keys::None;
    Keys modifier1 = Keys::None;
    Keys modifier2 = Keys::None;
    Keys modifier3 = Keys::None;
    Keys modifier4 = Keys::None;
    std::string inputText;
    bool inputTextEOL = false;
    mouseEventType mouseType = mouseEventType::NONE;
    MouseButtons mouseBtn = MouseButtons::None;
    int32_t scroll = 0;
    float mouseX = 0;
    float mouseY = 0;
    bool absolute = false;
    int32_t sendingCtrlID = -1;

    // True for the eight kinds of input command.
    static bool isInputCommand(commands::commandType type);

    // Appends `commandType`, `sendingCtrlID` and the attributes of the command's kind, in
    // their fixed order. Another kind keeps the first two and logs "Current command not
    // supported!".
    void ToXmlNode(pugi::xml_node element) const;
    // Appends a new `command` element as the last child of `parent` and fills it.
    void appendToXmlNode(pugi::xml_node parent) const;
    void ToXml(pugi::xml_document& document) const;
    std::vector<uint8_t> GetBytes() override;

    // Nothing for no element or one not named `command`; otherwise a command read by the
    // attribute rules of the protocol, unknown attributes ignored.
    static std::unique_ptr<commandData> FromXml(pugi::xml_node element);
    static std::unique_ptr<commandData> FromXml(const pugi::xml_document* document);

    // Merges this command into the first pending command of the same kind and target, by
    // the table of the protocol: the pending one takes the newer state and true is
    // returned. A move merges only into a move of the same `absolute`: an absolute
    // position replaces the pending one, a relative movement adds to it. And a move merges
    // only into the last mouse command of the list, so it never passes a button or wheel
    // event (or a move of the other kind) and the order of mouse events is kept.
    bool Fuse(std::vector<commandData>& CDList) const;
    // The same over a connection's pending list, merging into its input commands only; a
    // move does not pass a block holding mouse commands, nor an item of another sort.
    bool Fuse(TCPLayer::sendQueueList& with) override;

    // The match-and-copy step on one pending command.
    bool fuseInto(commandData& pending) const;

    // A mouse event of type MOVE.
    bool isMouseMove() const;
};

// The input commands among the `command` children of `element`, in document order.
std::vector<commandData> decodeCommandBlock(pugi::xml_node element);

} // namespace networkLayer
