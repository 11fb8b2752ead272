// The dispatcher of incoming commands: the decode thread, versions and the handling of every command number.
#pragma once

#include "engine/AutoResetEvent.h"
#include "link/TCPLayer.h"

#include <atomic>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace networkLayer {

class Component;
class actionBlock;
class templateCtrl;

namespace commands {

// A version of four non-negative components, compared most significant first.
struct version {
    std::int32_t major { 0 };
    std::int32_t minor { 0 };
    std::int32_t build { 0 };
    std::int32_t revision { 0 };

    auto operator<=>(const version&) const = default;
    // The four components in decimal joined by '.'.
    std::string toString() const;
};

// Reads a version text: pieces split at '.' (empty ones dropped), the first four read as
// integers, 0 for each missing one, further pieces ignored. Throws std::invalid_argument,
// whose message says why, for a piece that is not an integer or is negative.
version parseVersion(std::string_view text);
// The app's own version, from CurrentBundleVersion.
const version& appVersion();

using minVersionMap = std::map<TCPLayer::deviceType, version>;
// Replaces the lowest versions accepted per kind of peer (empty at first). Any thread.
void setMinVersions(minVersionMap map);
minVersionMap minVersion();

// Wakes every decode thread: the handler of the link's DataReceived event, subscribed at
// start-up. Runs on the thread that received the block.
void newDataToDecode();

// One control template of CTRL_TEMPLATE_UPLOAD, read on the decode thread and handed to the
// palette on the main thread.
struct templateCtrlDataBlock {
    std::shared_ptr<templateCtrl> temp;
    std::shared_ptr<actionBlock> AB;
    std::vector<std::shared_ptr<templateCtrl>> children;
    std::vector<std::shared_ptr<actionBlock>> ABList;
};

// Takes every received block of a SERVER connection, oldest first, one at a time, and acts
// on its command. Work that touches the scene or the windows is queued on the main thread;
// steps queued there own their records and look up their targets when they run. A block
// whose reading or handling throws is logged in one line and dropped; the next one is
// decoded as usual.
class commandDecoder {
public:
    // Starts the decode thread at once. `owner` builds the requests and answers and must
    // outlive the thread (it stops the decoder before it goes).
    explicit commandDecoder(Component& owner);
    ~commandDecoder();
    commandDecoder(const commandDecoder&) = delete;
    commandDecoder& operator=(const commandDecoder&) = delete;

    // Ends and joins the decode thread once the block in hand, if any, is done. Blocks not
    // yet taken stay in the link's list. Idempotent; not from the decode thread.
    void stop();

    // Recognises and dispatches one block; `from` is used for answers and checks. Runs on
    // the decode thread, or on the caller's for tests and the fuzzer. Never throws.
    void externDecode(const TCPLayer::dataBlock& block);

    // Set by newDataToDecode: wakes this decoder's thread.
    engine::AutoResetEvent incomingData;

private:
    void commandDecode();
    void dispatch(std::int32_t number, const pugi::xml_node& root, const TCPLayer::devicePtr& from);

    Component& owner;
    std::atomic<bool> stopping { false };
    std::thread decodeThread;
};

} // namespace commands
} // namespace networkLayer
