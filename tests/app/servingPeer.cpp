// Test-only server for the end-to-end walk of the real app: answers the app's probes, then
// serves one game whose control templates are the files of <templates folder>, one project,
// and, when given, one PNG image named "E2E image"; and keeps the project the app saves, so
// that a later run of the app loads it back.
//   serving_peer <templates folder> <store folder> <password> [seconds] [image.png]
// The saved project is written, whole, to <store folder>/saved-project.xml (a fixed name:
// nothing from the network names a file); while it exists it is the project served. Prints
// "ready" once its probe listeners are open, "received <command number>" for each command and
// "saved" for each project kept. Ends after [seconds] (default 120) or on SIGTERM/SIGINT.
#include "link/TCPLayer.h"
#include "link/device.h"
#include "link/discovery.h"
#include "link/linkPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace networkLayer::TCPLayer;
namespace fs = std::filesystem;

namespace {

const char* const gameName = "E2E Game";
const char* const projectName = "E2E Project";
// The port the app probes and the text it sends, as the app's defaults have them.
constexpr int serverPort = 45612;
const std::string probeText = "tarvicServerV2";
// Beyond this a received frame is not a project this walk makes.
constexpr std::size_t largestFrame = 16u << 20;

std::atomic<bool> stopping { false };
std::mutex outputLock;
fs::path store;
std::string templates;
std::string resources;

void say(const std::string& line)
{
    std::lock_guard g(outputLock);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string xmlOf(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// Every template file's root element, in name order, as one string.
std::string loadTemplates(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::string all;
    for (const fs::path& file : files) {
        pugi::xml_document document;
        if (!document.load_file(file.c_str())) {
            say("unreadable template " + file.filename().string());
            continue;
        }
        pugi::xml_node root = document.document_element();
        if (std::string_view(root.name()) != "templateCtrl")
            continue;
        root.attribute("gameName").set_value(gameName);
        all += xmlOf(root);
    }
    return all;
}

std::string base64(const std::vector<unsigned char>& data)
{
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const unsigned n = (data[i] << 16) | (i + 1 < data.size() ? data[i + 1] << 8 : 0)
            | (i + 2 < data.size() ? data[i + 2] : 0);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < data.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < data.size() ? digits[n & 63] : '=';
    }
    return out;
}

// The image resource of the file, or nothing when it cannot be read.
std::string loadImage(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> data(
        (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.empty()) {
        say("unreadable image " + file.filename().string());
        return "";
    }
    return std::string("<resource type=\"1\" name=\"E2E image\" gameName=\"") + gameName + "\" data=\""
        + base64(data) + "\"/>";
}

// The project served: the one saved last, else an empty one.
std::string servedProject()
{
    pugi::xml_document document;
    if (document.load_file((store / "saved-project.xml").c_str()) && document.child("template"))
        return xmlOf(document.child("template"));
    return std::string("<template ID=\"1\" name=\"") + projectName + "\" gameName=\"" + gameName
        + "\" type=\"7\"/>";
}

void send(const devicePtr& to, const std::string& text)
{
    if (to)
        to->enqueueDataToSend(bytes(text.begin(), text.end()));
}

void keepProject(const pugi::xml_node& command)
{
    pugi::xml_node project = command.child("template");
    if (!project) {
        say("a project upload without a project");
        return;
    }
    pugi::xml_document document;
    document.append_copy(project);
    const fs::path file = store / "saved-project.xml";
    const fs::path part = store / "saved-project.xml.part";
    if (!document.save_file(part.c_str(), "", pugi::format_raw)) {
        say("the saved project could not be written");
        return;
    }
    fs::rename(part, file);
    say("saved");
}

void answer(const dataBlock& block)
{
    if (block.data.size() > largestFrame) {
        say("a frame too large is dropped");
        return;
    }
    std::string text(block.data.begin(), block.data.end());
    // The app's commands start with a byte-order mark and an XML declaration.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) {
        say("an unreadable frame is dropped");
        return;
    }
    pugi::xml_node command = document.child("command");
    const int type = command.attribute("commandType").as_int(-1);
    say("received " + std::to_string(type));
    const std::string head = "<command commandType=\"";
    switch (type) {
    case 4: // the game list
        send(block.from, head + "4\"><nameBlock name=\"" + gameName + "\"/></command>");
        break;
    case 15: // the project list
        send(block.from, head + "15\"><nameBlock name=\"" + projectName + "\"/></command>");
        break;
    case 16: // one project
        send(block.from, head + "18\">" + servedProject() + "</command>");
        break;
    case 18: // a project saved
        keepProject(command);
        break;
    case 30: // every control template
        send(block.from, head + "31\">" + templates + "</command>");
        break;
    case 43: // every resource
        send(block.from, head + "44\">" + resources + "</command>");
        break;
    case 76: // the version, checked by the app
        send(block.from, head + "77\" version=\"2.9.9.2\"/>");
        break;
    default:
        break;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: serving_peer <templates folder> <store folder> <password> [seconds]\n");
        return 64;
    }
    store = argv[2];
    const std::string password = argv[3];
    const int seconds = argc > 4 ? std::atoi(argv[4]) : 120;
    templates = loadTemplates(argv[1]);
    if (argc > 5)
        resources = loadImage(argv[5]);
    if (templates.empty()) {
        std::fprintf(stderr, "serving_peer: no control template in %s\n", argv[1]);
        return 66;
    }
    std::signal(SIGTERM, [](int) { stopping = true; });
    std::signal(SIGINT, [](int) { stopping = true; });

    localDeviceType = deviceType::SERVER;
    setDefaultSecurityOptions(securityMode::PASS_SHA1, bytes { 'A', 'n', 'o', 'n', 'y', 'm', 'o', 'u', 's' },
        bytes(password.begin(), password.end()), false);
    DataReceived.subscribe([] {
        while (auto block = getFirstDataBlock(deviceType::NULL_))
            answer(*block);
    });
    DirectConnectionEstablished.subscribe([](std::shared_ptr<deviceList>) { say("connected"); });
    LastConnectionLost.subscribe([](std::shared_ptr<deviceList>) { say("disconnected"); });
    if (!launchProbeListeners(serverPort, bytes(probeText.begin(), probeText.end()), true)) {
        std::fprintf(stderr, "serving_peer: no probe listener could be opened\n");
        return 3;
    }
    say("ready");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!stopping && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    shutdownAll();
    waitForLinkThreads(std::chrono::seconds(5));
    std::fflush(nullptr);
    // As the link test peer: detached pool threads may still hold per-thread state.
    _exit(0);
}
