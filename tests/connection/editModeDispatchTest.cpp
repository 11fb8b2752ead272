// The server's enter and exit edit-mode commands through the dispatcher to the real Edit button.
#include "FakeCommandLink.h"
#include "connection/commandDecoder.h"
#include "connection/networkLayer.h"
#include "link/device.h"
#include "link/multiThreadManager.h"
#include "shell/menuButtonScript.h"
#include "tests/support/ShellScene.h"
#include "tests/support/ShellSeamDoubles.h"

#include <gtest/gtest.h>
#include <thread>

using namespace networkLayer;

// Feeds the two edit-mode commands as raw XML to a real connection's decoder and watches the panel
// that the Edit button switches. Decoding runs on its own thread, and the shell steps that follow
// give the main thread the chance to act on the result. The fake link and the shell seams take the
// outgoing side, so a command sent back to the server would appear as a recorded call.
TEST(EditModeDispatch, ServerCommandsSwitchEditModeWithoutAnEcho)
{
    auto link = std::make_shared<networkLayer::testing::FakeCommandLink>(1);
    setCommandLink(link);
    uitest::ShellScene shell;
    uitest::InstalledShellSeams seams;
    Component* connection = nullptr;
    shell::menuButtonScript* button = nullptr;
    shell.scene().build([&] {
        shell.scene().createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
        connection = shell.scene().createObject("netWorkLayerGO")->addComponent<Component>();
        engine::SceneObject* palette = shell.scene().createUiObject("templatePanel", &shell.canvas());
        // The panel starts hidden, so the first expectation can pass only if command 66 really
        // activated it.
        palette->setActive(false);
        button = shell.scene()
                     .createUiObject("EditButton", &shell.canvas())
                     ->addComponent<shell::menuButtonScript>();
        button->templatePanel = engine::Handle<engine::SceneObject>(palette);
        return 0;
    });
    shell.step();
    auto server = TCPLayer::device::create();
    server->type = TCPLayer::deviceType::SERVER;
    auto decode = [&](const std::string& xml) {
        TCPLayer::dataBlock block { TCPLayer::bytes(xml.begin(), xml.end()), server };
        std::thread decoder([&] { connection->decoder().externDecode(block); });
        // Joining before stepping means the decoder has finished with the block before the shell
        // runs its frames.
        decoder.join();
        shell.step(2);
    };
    decode(R"(<command commandType="66"/>)");
    EXPECT_TRUE(button->templatePanel->activeSelf());
    decode(R"(<command commandType="67"/>)");
    EXPECT_FALSE(button->templatePanel->activeSelf());
    EXPECT_TRUE(seams.server->calls().empty()) << "a switch the server asked for is not sent back";
    setCommandLink(defaultCommandLink());
}
