// A rule of an action block that makes its controls follow one kind of server feedback.
#pragma once

#include "actions/model/actionEnums.h"
#include "actions/model/setterArgs.h"
#include "actions/model/setterCommand.h"

#include <asio/ip/address.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace networkLayer {

class actionBlock;
class setterBatchIndex;

class setter {
public:
    setterType type = setterType::NEVER;
    std::int32_t joyid1 = 0;
    std::int32_t joyid2 = 0;
    std::int32_t joyid3 = 0;
    std::int32_t jbutton = 0;
    axis jaxis1 = axis::NULL_;
    axis jaxis2 = axis::NULL_;
    axis jaxis3 = axis::NULL_;
    std::int32_t povid = 0;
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
    bool enableSetter = false;
    bool useOriginalValue1 = false;
    bool useOriginalValue2 = false;
    bool useOriginalValue3 = false;

    std::unique_ptr<pugi::xml_document> ToXml() const;
    void ToXmlNode(pugi::xml_node xn) const;
    void AppendToXmlNode(pugi::xml_node xn) const;

    // None for no node or another name; integers that do not parse keep the constructor's value,
    // booleans that do not parse read false.
    static std::unique_ptr<setter> FromXml(pugi::xml_node xn);
    // Reads the document's "setter" root element; none for no document or another root.
    static std::unique_ptr<setter> FromXml(const pugi::xml_document* XD);

    // The editor's comparison: only the fields that the setter's type uses, plus enableSetter.
    // Throws NotSupportedError("Setter type not supported.") for a type outside setterType.
    bool Equals(const setter* arg) const;

    // Applying a batch (defined by the action engine, tarvic_actions; setter thread). When the
    // setter is enabled and a command of the batch concerns it, each control of
    // listOfControlUsingAC gets one main-thread step that updates its component, silently
    // while every command counted was silent. For every other type the last matching command
    // wins; an inventory setter instead gets one step per matching update, in batch order,
    // since each update is a change rather than a state. A control is not updated by its own echo (a
    // command naming it as sender and coming from localAddress): it takes only the commands
    // counted after its last own echo, and none at all when no such command follows.
    // Reads no scene object: the steps look the component up when they run.
    void checkAndExecute(const setterBatch& SCList, const std::vector<setterControl>& listOfControlUsingAC,
        const actionBlock& parentAB, const std::optional<asio::ip::address>& localAddress,
        const setterBatchIndex* index = nullptr) const;
    // Gathers the commands at batch positions from `from` on into A; true when something
    // matched. With `positions` (ascending), only those positions are visited: the batch
    // index's candidates for this setter give the same result without walking the batch.
    bool gather(
        const setterBatch& SCList, std::size_t from, const actionBlock& parentAB, setterArgs& A) const;
    bool gather(const setterBatch& SCList, std::size_t from, const actionBlock& parentAB, setterArgs& A,
        const std::vector<std::uint32_t>* positions) const;
    // Queues the step for one control by this setter's type and the control's type; nothing
    // for combinations that do not apply.
    void execute(const setterControl& ctrl, const setterArgs& args) const;

    // Every field equal: what a write and a read must keep.
    bool operator==(const setter&) const = default;
};

} // namespace networkLayer
