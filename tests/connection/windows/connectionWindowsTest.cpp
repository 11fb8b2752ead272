// The password and server-choice windows in a headless scene, driven through real hit testing.
#include "connection/networkLayerStatics.h"
#include "connection/windows/PcSelectManager.h"
#include "connection/windows/passwordManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "link/multiThreadManager.h"
#include "tests/support/FakeConnectionStarter.h"
#include "tests/support/ShellScene.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

// Fixture: one scene holds a fake connection starter and both window managers. The tests work the
// windows and then compare the starter's recorded calls, written as plain strings such as "close"
// or "port 2000".
class ConnectionWindowsTest : public testing::Test {
protected:
    ConnectionWindowsTest()
    {
        // The port lives outside the scene and outlasts a test. One test here sets it to 3000, so
        // it goes back to the default before each test, whatever the order they run in.
        networkLayer::currentServerPort = networkLayer::defaultServerPort;
        s.scene().build([&] {
            s.scene().createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
            starter = s.scene()
                          .createObject("netWorkLayerGO")
                          ->addComponent<testsupport::FakeConnectionStarter>();
            password
                = s.scene().createObject("passwordManagerGO")->addComponent<networkLayer::passwordManager>();
            servers
                = s.scene().createObject("PcSelectManagerGO")->addComponent<networkLayer::PcSelectManager>();
        });
        // One frame passes on the finished scene before a test body touches the windows.
        s.step();
    }

    engine::SceneObject& passwordWindow() { return *password->passwordPanel; }
    engine::SceneObject& serverWindow() { return *servers->pcSelectWindow; }
    // Puts the text straight into the field, without pointer or keyboard. The window reads it when
    // the connect button's handler runs.
    void typePort(const std::string& text) { password->serverPort->setTextWithoutNotify(text); }

    // Owns the scene, and with it the components that the three raw pointers below refer to.
    uitest::ShellScene s;
    testsupport::FakeConnectionStarter* starter { nullptr };
    networkLayer::passwordManager* password { nullptr };
    networkLayer::PcSelectManager* servers { nullptr };
};

TEST_F(ConnectionWindowsTest, OpeningFillsThePasswordInUseAndThePort)
{
    // First opening: the fake starter has no password yet, so the field is empty and the toggle
    // off. 45612 is the default port that the constructor restored.
    password->activateWindow();
    ASSERT_TRUE(password->isOpen());
    EXPECT_EQ(password->passwordField->text(), "");
    EXPECT_FALSE(password->togglePasswordRemember->isOn());
    EXPECT_EQ(password->serverPort->text(), "45612");
    EXPECT_EQ(password->passwordField->contentType(), engine::ui::ContentType::Password);

    // A password in use turns the toggle on, remembered or not.
    password->deactivateWindow();
    EXPECT_FALSE(password->isOpen());
    starter->password = "in-use";
    // Changed while the window is closed, so the 3000 expected below shows that each opening reads
    // the port afresh.
    networkLayer::currentServerPort = 3000;
    password->activateWindow();
    EXPECT_EQ(password->passwordField->text(), "in-use");
    // The field's own text stays readable for the code, while the text component on screen must
    // not contain it.
    EXPECT_EQ(password->passwordField->textComponent()->text().find("in-use"), std::string::npos) << "masked";
    EXPECT_TRUE(password->togglePasswordRemember->isOn());
    EXPECT_EQ(password->serverPort->text(), "3000");
    EXPECT_EQ(passwordWindow().parent(), &s.canvas());
}

TEST_F(ConnectionWindowsTest, ConnectClosesConnectionsThenConnectsAndStaysOpen)
{
    password->activateWindow();
    s.step();
    ASSERT_TRUE(s.typeInto(passwordWindow(), "passwordField", "typed"));
    ASSERT_TRUE(s.click(passwordWindow(), "togglePasswordRemember"));
    ASSERT_TRUE(s.click(passwordWindow(), "OkButton"));
    // The order matters: the old connections close before the new password is set. The last word
    // is the remember toggle, which began off because no password was in use, so one click turned
    // it on.
    EXPECT_EQ(starter->calls, (Calls { "close", "set typed true" }));
    EXPECT_TRUE(password->isOpen());

    ASSERT_TRUE(s.click(passwordWindow(), "CancelButton"));
    EXPECT_EQ(starter->calls.back(), "cancel");
}

// Runs one open window through good, unreadable and out-of-range ports.
TEST_F(ConnectionWindowsTest, PortRules)
{
    struct portCase {
        const char* typed;
        Calls calls;
        bool message;
    };
    // Blanks and a plus sign are accepted, so " +2000 " gives port 2000. 45612 is already in use
    // and adds no port call. "x" and the eleven-digit number cannot be read as a port, so
    // connecting goes on with the port unchanged. 1023 and 65536 can be read but lie just outside
    // the range: connections are closed, then the message comes and no password is set. The two
    // blanks in "set  false" surround an empty password.
    const portCase cases[] = {
        { " +2000 ", { "close", "port 2000", "set  false" }, false },
        { "45612", { "close", "set  false" }, false },
        { "x", { "close", "set  false" }, false },
        { "99999999999", { "close", "set  false" }, false },
        { "1023", { "close" }, true },
        { "65536", { "close" }, true },
        { "1024", { "close", "port 1024", "set  false" }, false },
        { "65535", { "close", "port 65535", "set  false" }, false },
    };
    password->activateWindow();
    for (const portCase& c : cases) {
        // The window and the starter are shared by all rows, so the calls of the row before must
        // go first.
        starter->calls.clear();
        typePort(c.typed);
        // Calls the handler directly. A click would do nothing from the second row on, because the
        // button stays locked for a while after each attempt.
        password->OKClick();
        EXPECT_EQ(starter->calls, c.calls) << c.typed;
        auto* box = s.topMessageBox();
        EXPECT_EQ(box != nullptr, c.message) << c.typed;
        if (box) {
            EXPECT_EQ(uitest::ShellScene::messageOf(*box), "A port must be between 1024 and 65535.");
            // A box left open would still be on top in the next row and be taken for that row's
            // message.
            ASSERT_TRUE(s.answer(shell::MessageBoxScript::MessageBoxResult::OK));
        }
    }
}

TEST_F(ConnectionWindowsTest, ConnectButtonIsLockedForFiveSecondsOfTheAppClock)
{
    password->activateWindow();
    s.step();
    // Also after a port error.
    typePort("80");
    // Port 80 is below 1024, so this attempt ends after "close" with the message, yet it starts
    // the lock all the same.
    ASSERT_TRUE(s.click(passwordWindow(), "OkButton"));
    ASSERT_TRUE(s.answer(shell::MessageBoxScript::MessageBoxResult::OK));
    typePort("45612");
    // 290 frames stay just short of the five seconds and the 15 further down go past them: at 60
    // frames a second, about 4.8 and 5.1 seconds.
    s.step(290);
    EXPECT_FALSE(password->OkButton->interactable());
    // The click helper still succeeds on a locked button. That nothing happened shows only in the
    // unchanged calls.
    ASSERT_TRUE(s.click(passwordWindow(), "OkButton"));
    EXPECT_EQ(starter->calls, (Calls { "close" }));
    s.step(15);
    EXPECT_TRUE(password->OkButton->interactable());
    ASSERT_TRUE(s.click(passwordWindow(), "OkButton"));
    EXPECT_EQ(starter->calls, (Calls { "close", "close", "set  false" }));
    // An attempt that goes through starts the lock again.
    EXPECT_FALSE(password->OkButton->interactable());
}

TEST_F(ConnectionWindowsTest, ServerRowsFollowTheListsHandedOver)
{
    servers->activateWindow();
    ASSERT_TRUE(servers->isOpen());
    servers->AddPcList({ "Desk", "Laptop" });
    EXPECT_TRUE(servers->rowNames().empty()) << "rows come a frame later";
    s.step(2);
    EXPECT_EQ(servers->rowNames(), (Calls { "Desk", "Laptop" }));

    // Choosing with no row on does nothing.
    ASSERT_TRUE(s.click(serverWindow(), "SelectButton"));
    EXPECT_TRUE(starter->calls.empty());

    // A second list without reopening keeps the rows still named, drops the others and
    // appends the new names.
    auto* laptopRow = servers->pcSelectPanel->children()[1];
    // From Desk and Laptop, Desk goes, Laptop stays and moves up to first place, and Tower is
    // added once although it is named twice.
    servers->AddPcList({ "Tower", "Laptop", "Tower" });
    s.step(2);
    EXPECT_EQ(servers->rowNames(), (Calls { "Laptop", "Tower" }));
    // The same object as before, so the kept row was not built anew under the same name.
    EXPECT_EQ(servers->pcSelectPanel->children()[0], laptopRow);

    // Index 1 is now Tower's row. The click turns it on, and the select button then passes on its
    // name.
    ASSERT_TRUE(s.clickObject(*servers->pcSelectPanel->children()[1]));
    ASSERT_TRUE(s.click(serverWindow(), "SelectButton"));
    EXPECT_EQ(starter->calls, (Calls { "select Tower" }));

    // Reopening empties the list, so the next list shows exactly its names.
    servers->activateWindow();
    servers->AddPcList({ "Laptop" });
    s.step(2);
    EXPECT_EQ(servers->rowNames(), (Calls { "Laptop" }));
    servers->deactiveWindow();
    EXPECT_FALSE(servers->isOpen());
}

} // namespace
