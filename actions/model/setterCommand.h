// One value the server pushes back about the game's state (a `setterCommand` element of SETTERS_PUSH).
#pragma once

#include "actions/model/actionEnums.h"

#include <asio/ip/address.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace networkLayer {

// Which fields name the target and which carry the value depends on `type`; the setters
// of the action blocks compare the target fields. A plain record: the setter queue owns it.
class setterCommand {
public:
    setterType type = setterType::NEVER;
    std::int32_t joyid = 0;
    std::int32_t jbutton = 0;
    axis jaxis = axis::NULL_;
    std::int32_t povid = 0;
    std::int32_t pov = 0;
    std::string EMTag;
    Keys key = Keys::None;
    Keys modifier1 = Keys::None;
    Keys modifier2 = Keys::None;
    Keys modifier3 = Keys::None;
    Keys modifier4 = Keys::None;
    std::string inputText;
    bool inputTextEOL = false;
    bool silentUpdate = false;
    bool status = false;
    float value = 0;
    float originalValue = 0;
    std::string EMValue;
    std::int32_t sendingCtrlID = -1;
    // The device whose input caused the state; none when unknown.
    std::optional<asio::ip::address> updatedFrom;

    // A document with the declaration and one "setterCommand" element.
    std::unique_ptr<pugi::xml_document> ToXml() const;
    // Writes the attributes onto xn, in the element's order ("jaxis" after "pov").
    void ToXmlNode(pugi::xml_node xn) const;
    void AppendToXmlNode(pugi::xml_node xn) const;

    // None for no node or another name. Attributes are read by name in document order and
    // unknown ones skipped; a value that does not parse gives the field's fallback (0, false,
    // the constructor's value, or none for the address), never a refusal. Floats that are not
    // finite read as 0. Never throws.
    static std::unique_ptr<setterCommand> FromXml(pugi::xml_node xn);
    // The document's "setterCommand" root; none for no document or another root.
    static std::unique_ptr<setterCommand> FromXml(const pugi::xml_document* XD);

    // Merges this newer record into every pending record of SCList with the same type,
    // sendingCtrlID and target (the type decides which fields name the target); true when
    // one was updated, so this record need not be queued. Hat and inventory records, NEVER
    // and types outside setterType are never merged. A merged record takes this record's
    // value and updatedFrom, and stays silent only when both were silent.
    bool fuseWithExistingList(const std::vector<std::shared_ptr<setterCommand>>& SCList) const;
    // Whether this record may merge into P (the test fuseWithExistingList applies).
    bool sameTargetAs(const setterCommand& P) const;
    // What a merge writes into P.
    void mergeInto(setterCommand& P) const;

    bool operator==(const setterCommand&) const = default;
};

// One batch of server feedback, in the order received.
using setterBatch = std::vector<std::shared_ptr<setterCommand>>;

} // namespace networkLayer
