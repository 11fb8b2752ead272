// One output step of an action node: its fields and its "action" element.
#pragma once

#include "actions/model/actionEnums.h"
#include "documents/base/DocumentEnums.h"

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace networkLayer {

class triggerArgs;
class commandData;

class action {
public:
    // Upper bound on the targets one "targetID" attribute may list; a longer list makes the
    // action unreadable rather than letting one attribute allocate without limit.
    static constexpr std::size_t maxTargets = 10000;

    actionType type = actionType::NONE;
    std::vector<std::int32_t> targetID;
    float valueLiteral1 = 0;
    float valueLiteral2 = 0;
    float valueLiteral3 = 0;
    std::int32_t valueFromControlID = -1;
    std::string stringLiteral;
    joyCtrlMode jctrlMode = joyCtrlMode::NULL_;
    joyCtrlType jctrlType = joyCtrlType::BUTTON;
    std::int32_t joyid1 = 0;
    std::int32_t joyid2 = 0;
    std::int32_t joyid3 = 0;
    std::int32_t jbutton = 0;
    std::int32_t povid = 0;
    axis jaxis1 = axis::NULL_;
    axis jaxis2 = axis::NULL_;
    axis jaxis3 = axis::NULL_;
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

    // A document with the declaration and one "action" root element.
    std::unique_ptr<pugi::xml_document> ToXml() const;
    // Writes the attributes into the existing element xn.
    void ToXmlNode(pugi::xml_node xn) const;
    // Appends a new "action" element as the last child of xn.
    void AppendToXmlNode(pugi::xml_node xn) const;

    // None for no document or a root element of another name.
    static std::unique_ptr<action> FromXml(const pugi::xml_document* XD);
    // None for no node or another name; numbers that do not parse keep their defaults.
    static std::unique_ptr<action> FromXml(pugi::xml_node xn);
    // The node reader above; sets overLimit (and returns none) when the element lists more
    // targets than maxTargets, so that an enclosing block can refuse the whole document.
    static std::unique_ptr<action> FromXml(pugi::xml_node xn, bool& overLimit);

    // The input commands for one event, by type, mode and the record's control kind; the set
    // types return none and queue their steps on the main thread. Defined by the action engine
    // (tarvic_actions). Throws NotSupportedError for a type outside actionType.
    std::vector<commandData> execute(const triggerArgs& args) const;

    bool operator==(const action&) const = default;
};

} // namespace networkLayer
