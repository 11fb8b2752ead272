// The save button end to end: one project upload reaches a server-role peer on loopback.
#include "connection/commandType.h"
#include "connection/networkLayer.h"
#include "connection/sendCommands.h"
#include "engine/ui/Button.h"
#include "link/TCPLayer.h"
#include "link/device.h"
#include "linkTestSupport.h"
#include "project/saveTemplateButtonScript.h"
#include "tests/support/ProjectScene.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace networkLayer::TCPLayer;
using linkTest::child;
using linkTest::loopbackListener;
using linkTest::text;

// The literal is the three-byte UTF-8 byte order mark followed by the XML declaration. The
// received frame must start with exactly these bytes, and they are skipped before the rest is
// parsed.
const std::string envelope = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

TEST(SaveButtonOnLoopback, TheUploadReadsBackEqualAtThePeer)
{
    networkLayer::setCommandLink(networkLayer::defaultCommandLink());
    localDeviceType = deviceType::CLIENT;
    // The name and password here must match the "Anonymous" and "secret" arguments given to the
    // peer below, which takes them in the opposite order.
    setDefaultSecurityOptions(securityMode::PASS_SHA1, text("Anonymous"), text("secret"), true);
    uitest::ProjectScene s;
    networkLayer::Component nl;
    auto button = uitest::record(2, networkLayer::ctrlType::BUTTON);
    button->text = "Fire";
    s.load(uitest::projectOf({ uitest::record(1, networkLayer::ctrlType::PANEL), button }));

    // A peer that sends nothing and prints every frame it receives.
    const auto script
        = std::filesystem::temp_directory_path() / ("tarvic-save-" + std::to_string(::getpid()));
    // Creating the stream and closing it at once leaves an empty script. The process id in its
    // name keeps concurrent runs from sharing one file.
    std::ofstream(script).close();
    loopbackListener listener;
    child peer({ LINK_PEER_PATH, "script", std::to_string(listener.port), "1", "1", "secret", "Anonymous",
                   script.string() },
        true);
    // The peer dials in, so the test holds the listening socket even though its own device role is
    // CLIENT.
    const int fd = listener.accept(std::chrono::milliseconds(10000));
    ASSERT_GE(fd, 0);
    devicePtr link = device::create();
    ASSERT_TRUE(link->startWithSocket(fd, deviceType::NULL_));
    ASSERT_TRUE(linkTest::eventually([&] { return link->passwordChecked && link->remoteGuid(); }));
    // The link was started as NULL_, so its type has to become SERVER before the click; the case
    // is about an upload to a server-role peer.
    ASSERT_TRUE(linkTest::eventually([&] { return link->type.load() == deviceType::SERVER; }));

    engine::SceneObject* GO = s.scene().createUiObject("SaveButton", &s.canvas());
    auto* b = GO->addComponent<engine::ui::Button>();
    auto* script_ = GO->addComponent<saveTemplateButtonScript>();
    script_->TGM = &s.manager();
    script_->NL = &nl;
    script_->saveClick();
    EXPECT_FALSE(b->interactable());
    EXPECT_EQ(s.topMessageBox(), nullptr) << "a save the server took says nothing";

    std::optional<std::string> line;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Each read waits only 5 ms so that the scene keeps stepping between polls. The loop ends at
    // the first line or after ten seconds, and the assertion below tells the two apart.
    while (!(line = peer.readLine(std::chrono::milliseconds(5))) && std::chrono::steady_clock::now() < end)
        s.step();
    ASSERT_TRUE(line && line->rfind("frame ", 0) == 0);
    std::string bytes;
    // Decoding starts at 6, the length of "frame ", and takes two hex digits per byte: "frame
    // 3C3F" gives 0x3C at index 6 and 0x3F at index 8, so "<?".
    for (std::size_t i = 6; i + 1 < line->size(); i += 2)
        bytes += static_cast<char>(std::stoi(line->substr(i, 2), nullptr, 16));
    ASSERT_EQ(bytes.rfind(envelope, 0), 0u);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(bytes.c_str() + envelope.size()));
    pugi::xml_node command = doc.child("command");
    EXPECT_EQ(command.attribute("commandType").as_int(),
        static_cast<int>(networkLayer::commands::commandType::PROJECT_UPLOAD));
    auto back = networkLayer::template_::FromXml(command.child("template"));
    ASSERT_NE(back, nullptr);
    // Comparing serialized text covers whatever ToXmlText writes, without a field-by-field check.
    EXPECT_EQ(back->ToXmlText(), s.manager().getCurrentTemplate()->ToXmlText());
    EXPECT_EQ(peer.readLine(std::chrono::milliseconds(200)), std::nullopt) << "one upload";

    link->Dispose();
    EXPECT_EQ(peer.wait(std::chrono::milliseconds(10000)), 0);
    // The script file is removed only after the wait for the peer that was given its path.
    std::filesystem::remove(script);
    EXPECT_TRUE(shutdownDevices(std::chrono::milliseconds(3000)));
    EXPECT_TRUE(waitForLinkThreads(std::chrono::milliseconds(5000)));
    getDataFrom(deviceType::NULL_);
}

} // namespace
