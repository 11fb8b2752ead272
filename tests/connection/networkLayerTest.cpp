// Tests of the server-command builders: the bytes of each command and where they go.
#include "connection/networkLayer.h"

#include "FakeCommandLink.h"
#include "actions/model/actionBlock.h"
#include "connection/CommandEnvelope.h"
#include "connection/TCPCommandLink.h"
#include "documents/base/XmlHelpers.h"
#include "documents/templateCtrl.h"
#include "documents/template_.h"
#include "link/device.h"
#include "link/multiThreadManager.h"

#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace networkLayer {
namespace {

using networkLayer::testing::FakeCommandLink;
using TCPLayer::deviceType;
using TCPLayer::deviceTypeList;

// Calls the connection's command builders and checks the exact XML and the destination handed to
// the link. The fixture installs a recording link, so most tests read back what was stored there,
// cut off this common prefix and compare the rest as text. Document uploads are compared with a
// tree built separately or by their element nesting. One test uses the registry-backed link
// instead, and the last covers the hand-over from a worker thread to the main thread.
const std::string envelope = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Flattens the destination variant into text so that a table row can state it as a literal. A list
// of GAME and SERVER becomes "list 2 3", the single type SERVER becomes "type 3", and a device is
// reported only as present or null. The final get throws if the variant ever gains a fourth
// alternative that is not handled above it.
std::string describe(const commandDestination& destination)
{
    if (const auto* one = std::get_if<TCPLayer::devicePtr>(&destination))
        return *one ? "device" : "no device";
    if (const auto* list = std::get_if<deviceTypeList>(&destination)) {
        std::string text = "list";
        for (deviceType type : *list)
            text += " " + std::to_string(static_cast<int>(type));
        return text;
    }
    return "type " + std::to_string(static_cast<int>(std::get<deviceType>(destination)));
}

class Builders : public ::testing::Test {
protected:
    void SetUp() override
    {
        setCommandLink(link);
        // These two values come back as deviceName and IDHash in the connection and project-loaded
        // commands.
        connection.setDeviceIdentity("pad", "id-1");
        queues.startThreads();
        // SERVER has the number 3, which the warning and error rows addressed to this device
        // expect as their destination.
        server->type = deviceType::SERVER;
    }
    void TearDown() override
    {
        // The queues stop while the fake link is still installed, and only then does the shared
        // default link return for later tests.
        queues.stopThreads();
        setCommandLink(defaultCommandLink());
    }

    // The one command sent so far, envelope cut off, with its destination.
    std::pair<std::string, std::string> onlyCommand()
    {
        std::lock_guard lock(link->mutex);
        // A wrong count is returned as text rather than asserted, so the caller's comparison fails
        // with a message that says how many commands were sent.
        if (link->commands.size() != 1)
            return { "sent " + std::to_string(link->commands.size()) + " commands", "" };
        const auto& sent = link->commands.front();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (sent.bytes.rfind(envelope, 0) != 0)
            return { "no envelope: " + sent.bytes, "" };
        return { sent.bytes.substr(envelope.size()), describe(sent.destination) };
    }

    // Shared because the link is also handed to setCommandLink, while the tests keep reading its
    // commands and changing its result.
    std::shared_ptr<FakeCommandLink> link = std::make_shared<FakeCommandLink>(1);
    multiThreadManager queues;
    Component connection;
    TCPLayer::devicePtr server = TCPLayer::device::create();
};

// One table row: the call to make and the text it must produce. Each call receives the fixture's
// server device, which the rows that address a single device pass on and the others ignore.
struct builderCase {
    const char* method;
    std::function<bool(Component&, const TCPLayer::devicePtr&)> send;
    const char* xml;
    const char* destination;
};

// Attributes are compared as text, so their order is part of the contract and cannot be inferred
// from the parameters. sendCopyGame takes the new name first but writes the old one first, and
// command 97 puts projectName before gameName when sendProjectLoaded builds it but after it in
// answerLoadedProject. A change in a builder's order fails here even though the XML would mean the
// same.
TEST_F(Builders, EachBuilderWritesItsAttributesInTableOrderToItsDestination)
{
    using W = commands::warningType;
    using E = commands::errorType;
    // In the last row the control character 01 has no XML form and becomes U+FFFD, the bytes EF BF
    // BD, while the other marks become entities. The z after the hex escapes is deliberate ground
    // to keep: a letter from a to f there would be read as part of the escape.
    const std::vector<builderCase> cases = {
        { "sendGetGames", [](Component& c, auto&) { return c.sendGetGames(); },
            R"(<command commandType="4"/>)", "type 3" },
        { "sendNewGame", [](Component& c, auto&) { return c.sendNewGame("g"); },
            R"(<command commandType="5" gameName="g"/>)", "type 3" },
        { "sendCopyGame", [](Component& c, auto&) { return c.sendCopyGame("new", "old"); },
            R"(<command commandType="6" gameName="old" newGameName="new"/>)", "type 3" },
        { "sendRenameGame", [](Component& c, auto&) { return c.sendRenameGame("new", "old"); },
            R"(<command commandType="7" gameName="old" newGameName="new"/>)", "type 3" },
        { "sendDeleteGame", [](Component& c, auto&) { return c.sendDeleteGame("g"); },
            R"(<command commandType="8" gameName="g"/>)", "type 3" },
        { "sendChangeDescriptionGame",
            [](Component& c, auto&) { return c.sendChangeDescriptionGame("g", "d"); },
            R"(<command commandType="14" gameName="g" description="d"/>)", "type 3" },
        { "sendSetGameWindowToForeground",
            [](Component& c, auto&) { return c.sendSetGameWindowToForeground("g"); },
            R"(<command commandType="81" gameName="g"/>)", "type 3" },
        { "sendGetProjects", [](Component& c, auto&) { return c.sendGetProjects("g"); },
            R"(<command commandType="15" gameName="g"/>)", "type 3" },
        { "sendGetProject", [](Component& c, auto&) { return c.sendGetProject("p", "g"); },
            R"(<command commandType="16" name="p" gameName="g"/>)", "type 3" },
        { "sendDeleteProject", [](Component& c, auto&) { return c.sendDeleteProject("p", "g"); },
            R"(<command commandType="19" name="p" gameName="g"/>)", "type 3" },
        { "sendCopyProject", [](Component& c, auto&) { return c.sendCopyProject("n", "p", "g"); },
            R"(<command commandType="20" newName="n" name="p" gameName="g"/>)", "type 3" },
        { "sendRenameProject", [](Component& c, auto&) { return c.sendRenameProject("n", "p", "g"); },
            R"(<command commandType="21" newName="n" name="p" gameName="g"/>)", "type 3" },
        { "sendChangeDescriptionProject",
            [](Component& c, auto&) { return c.sendChangeDescriptionProject("p", "g", "d"); },
            R"(<command commandType="27" name="p" gameName="g" description="d"/>)", "type 3" },
        { "sendRealJoyRemapApplyRules",
            [](Component& c, auto&) { return c.sendRealJoyRemapApplyRules("p", "g"); },
            R"(<command commandType="73" projectName="p" gameName="g"/>)", "type 3" },
        { "sendProjectLoaded", [](Component& c, auto&) { return c.sendProjectLoaded("p", "g"); },
            R"(<command commandType="97" deviceName="pad" IDHash="id-1" projectName="p" gameName="g"/>)",
            "type 3" },
        { "sendGetCtrlTemplate", [](Component& c, auto&) { return c.sendGetCtrlTemplate("t", "g"); },
            R"(<command commandType="29" name="t" gameName="g"/>)", "type 3" },
        { "sendGetCtrlTemplates", [](Component& c, auto&) { return c.sendGetCtrlTemplates("g"); },
            R"(<command commandType="30" gameName="g"/>)", "type 3" },
        { "sendDeleteCtrlTemplate", [](Component& c, auto&) { return c.sendDeleteCtrlTemplate("t", "g"); },
            R"(<command commandType="32" name="t" gameName="g"/>)", "type 3" },
        { "sendCopyCtrlTemplate", [](Component& c, auto&) { return c.sendCopyCtrlTemplate("n", "t", "g"); },
            R"(<command commandType="33" newName="n" name="t" gameName="g"/>)", "type 3" },
        { "sendRenameCtrlTemplate",
            [](Component& c, auto&) { return c.sendRenameCtrlTemplate("n", "t", "g"); },
            R"(<command commandType="34" newName="n" name="t" gameName="g"/>)", "type 3" },
        { "sendChangeDescriptionCtrlTemplate",
            [](Component& c, auto&) { return c.sendChangeDescriptionCtrlTemplate("t", "g", "d"); },
            R"(<command commandType="40" name="t" gameName="g" description="d"/>)", "type 3" },
        { "sendGetResourceNames", [](Component& c, auto&) { return c.sendGetResourceNames("g"); },
            R"(<command commandType="41" gameName="g"/>)", "type 3" },
        { "sendGetResource", [](Component& c, auto&) { return c.sendGetResource("r", "g"); },
            R"(<command commandType="42" name="r" gameName="g"/>)", "type 3" },
        { "sendDeleteResource", [](Component& c, auto&) { return c.sendDeleteResource("r", "g"); },
            R"(<command commandType="45" name="r" gameName="g"/>)", "type 3" },
        { "sendCopyResource", [](Component& c, auto&) { return c.sendCopyResource("n", "r", "g"); },
            R"(<command commandType="46" newName="n" name="r" gameName="g"/>)", "type 3" },
        { "sendRenameResource", [](Component& c, auto&) { return c.sendRenameResource("n", "r", "g"); },
            R"(<command commandType="47" newName="n" name="r" gameName="g"/>)", "type 3" },
        { "sendChangeDescriptionResource",
            [](Component& c, auto&) { return c.sendChangeDescriptionResource("r", "g", "d"); },
            R"(<command commandType="53" name="r" gameName="g" description="d"/>)", "type 3" },
        { "sendEnterEditMode", [](Component& c, auto&) { return c.sendEnterEditMode(); },
            R"(<command commandType="66"/>)", "type 3" },
        { "sendExitEditMode", [](Component& c, auto&) { return c.sendExitEditMode(); },
            R"(<command commandType="67"/>)", "type 3" },
        { "sendVJoyResynch", [](Component& c, auto&) { return c.sendVJoyResynch(); },
            R"(<command commandType="60"/>)", "type 3" },
        { "sendEMResynch", [](Component& c, auto&) { return c.sendEMResynch(); },
            R"(<command commandType="63"/>)", "type 3" },
        { "sendGetVersionForChecking()", [](Component& c, auto&) { return c.sendGetVersionForChecking(); },
            R"(<command commandType="76"/>)", "type 0" },
        { "sendGetVersionForChecking(from)",
            [](Component& c, const TCPLayer::devicePtr& d) { return c.sendGetVersionForChecking(d); },
            R"(<command commandType="76"/>)", "device" },
        { "sendClientConnected", [](Component& c, auto&) { return c.sendClientConnected(); },
            R"(<command commandType="95" deviceName="pad" IDHash="id-1"/>)", "type 3" },
        { "sendWarning(list)",
            [](Component& c, auto&) {
                // The list is also written into the command, each type number followed by a
                // semicolon, so GAME alone gives "2;".
                return c.sendWarning("Too much object in inventory", deviceTypeList { deviceType::GAME },
                    W::INVENTORY_TOO_MUCH_OBJECTS_FOR_INVENTORY_SIZE);
            },
            R"(<command commandType="82" type="7" message="Too much object in inventory" destination="2;"/>)",
            "list 2" },
        { "sendError(list)",
            [](Component& c, auto&) {
                // Two types give "2;3;" in the XML and stay one send with one list as its
                // destination.
                return c.sendError(
                    "m", deviceTypeList { deviceType::GAME, deviceType::SERVER }, E::GAME_COPY_FAIL);
            },
            R"(<command commandType="83" type="2" message="m" destination="2;3;"/>)", "list 2 3" },
        { "sendWarning(device)",
            [](Component& c, const TCPLayer::devicePtr& d) {
                // For a single device the number has no semicolon, and the message comes before
                // the type, the reverse of the list form.
                return c.sendWarning("m", d, W::GAME_NOT_RUNNING);
            },
            R"(<command commandType="82" message="m" type="2" destination="3"/>)", "device" },
        { "sendError(device)",
            [](Component& c, const TCPLayer::devicePtr& d) {
                // The error form keeps the type before the message for a single device too, unlike
                // the warning above.
                return c.sendError("m", d, E::PROJECT_COPY_FAIL);
            },
            R"(<command commandType="83" type="7" message="m" destination="3"/>)", "device" },
        { "answerVersionInfos", [](Component& c, auto&) { return c.answerVersionInfos(); },
            R"(<command commandType="75" version="2.9.9.2" OS="13" deviceName="pad" type="1"/>)", "type 3" },
        { "answerVersionForChecking",
            [](Component& c, const TCPLayer::devicePtr& d) { return c.answerVersionForChecking(d); },
            R"(<command commandType="77" version="2.9.9.2"/>)", "device" },
        { "answerConnectedClient",
            [](Component& c, const TCPLayer::devicePtr& d) { return c.answerConnectedClient(d); },
            R"(<command commandType="95" deviceName="pad" IDHash="id-1"/>)", "device" },
        { "answerLoadedProject",
            [](Component& c, const TCPLayer::devicePtr& d) { return c.answerLoadedProject("g", "p", d); },
            R"(<command commandType="97" deviceName="pad" IDHash="id-1" gameName="g" projectName="p"/>)",
            "device" },
        // Names go out exactly as passed, an absent one as the empty text; what XML cannot
        // hold is escaped or replaced.
        { "absent name", [](Component& c, auto&) { return c.sendGetProject(std::nullopt, ""); },
            R"(<command commandType="16" name="" gameName=""/>)", "type 3" },
        { "unsafe text", [](Component& c, auto&) { return c.sendNewGame("a<&\"\x01z"); },
            "<command commandType=\"5\" gameName=\"a&lt;&amp;&quot;\xEF\xBF\xBDz\"/>", "type 3" },
    };
    for (const builderCase& row : cases) {
        // Adds the row's name to each failure, since all rows share the same assertion lines.
        SCOPED_TRACE(row.method);
        // onlyCommand accepts exactly one stored command, so the previous row's must go first.
        link->commands.clear();
        // An expectation rather than an assertion, so one failing builder does not hide the rows
        // after it.
        EXPECT_TRUE(row.send(connection, server));
        auto [xml, destination] = onlyCommand();
        EXPECT_EQ(xml, row.xml);
        EXPECT_EQ(destination, row.destination);
    }
}

TEST_F(Builders, ReportWhetherAConnectionTookTheBytes)
{
    // The fake link now reports that no connection accepted the bytes, and the builder must pass
    // that on as its own result.
    link->taken = false;
    EXPECT_FALSE(connection.sendDeleteProject("p", "g"));
    // With no link installed at all the builder must return false and not call through the null
    // pointer.
    setCommandLink(nullptr);
    EXPECT_FALSE(connection.sendDeleteProject("p", "g"));
    // No device to answer or to warn is no send.
    EXPECT_FALSE(connection.sendWarning("m", TCPLayer::devicePtr(), commands::warningType::NONE));
}

TEST_F(Builders, AnEmptyDestinationListSendsNothing)
{
    // The false result alone could also come from a link that refused the bytes, so the empty
    // command store below shows that the link was never given any.
    EXPECT_FALSE(connection.sendWarning("m", deviceTypeList {}, commands::warningType::NONE));
    EXPECT_FALSE(connection.sendError("m", deviceTypeList {}, commands::errorType::NONE));
    EXPECT_TRUE(link->commands.empty());
}

TEST(CommandLink, TheRegistryLinkReachesNoConnectionForAnEmptyTypeList)
{
    // The registry itself reads an empty list as every connection.
    auto server = TCPLayer::device::create();
    server->type = deviceType::SERVER;
    // Sends by type look the device up among the registered ones, so its type is set and it is
    // registered before the first send.
    TCPLayer::registerConnectedDevice(server);
    // The buffer is shared and const, so the same three bytes can serve every send below.
    auto bytes = std::make_shared<const TCPLayer::bytes>(TCPLayer::bytes { 1, 2, 3 });
    TCPCommandLink registryLink;
    EXPECT_FALSE(registryLink.sendBytesTo(bytes, deviceTypeList {}));
    // The device has no socket in this test, so true means that the bytes were accepted for it and
    // not that a peer received them.
    EXPECT_TRUE(registryLink.sendBytesTo(bytes, deviceTypeList { deviceType::SERVER }));
    // NULL_ reaches the SERVER device, so as a single type it matches whatever is connected,
    // whereas GAME on the next line finds nothing.
    EXPECT_TRUE(registryLink.sendBytesTo(bytes, deviceType::NULL_));
    EXPECT_FALSE(registryLink.sendBytesTo(bytes, deviceType::GAME));
    EXPECT_TRUE(registryLink.sendBytesTo(bytes, server));
    // Disposing must end both routes: the direct send to the device and the lookup by its type. It
    // also keeps this device from receiving what later tests send to servers.
    server->Dispose();
    EXPECT_FALSE(registryLink.sendBytesTo(bytes, server));
    EXPECT_FALSE(registryLink.sendBytesTo(bytes, deviceType::SERVER));
}

TEST_F(Builders, AProjectGoesAsItsTemplateChildWrittenAsTheTreeWouldWriteIt)
{
    template_ project;
    project.name = "P";
    project.gameName = "G";
    auto control = std::make_shared<templateCtrl>();
    control->ID = 3;
    // The angle brackets make escaping part of the comparison between the two ways of writing the
    // project.
    control->name = "b<1>";
    control->type = ctrlType::BUTTON;
    project.controlList.push_back(control);
    ASSERT_TRUE(connection.sendSaveProject(project));

    pugi::xml_document tree;
    // The expected bytes are built through the document tree, with the project appended under the
    // command element. The builder has to match that output byte for byte.
    pugi::xml_node root = commands::startCommandDocument(tree, commands::commandType::PROJECT_UPLOAD);
    project.AppendToXmlNode(root);
    const std::vector<std::uint8_t> expected = commands::documentBytes(tree);
    ASSERT_EQ(link->commands.size(), 1u);
    // Compared whole, so the envelope is covered as well as the content.
    EXPECT_EQ(link->commands[0].bytes, std::string(expected.begin(), expected.end()));
}

// The shape of a saved control template, read back from the bytes sent.
std::string shapeOf(const std::string& bytes)
{
    // A null document means the bytes did not parse. The text returned for it matches no expected
    // shape, so the caller's comparison fails.
    std::unique_ptr<pugi::xml_document> document = documents::loadDocument(bytes);
    if (!document)
        return "unreadable";
    std::string shape;
    // Held in a std::function and captured by reference because the lambda has to call itself for
    // nested elements.
    std::function<void(pugi::xml_node)> walk = [&](pugi::xml_node node) {
        for (pugi::xml_node child : node.children()) {
            // Skipping an element also skips what is inside it. Leaving out textures, action
            // nodes, modifiers and plain text keeps the shape to the nesting of controls, lists
            // and blocks.
            if (child.type() != pugi::node_element || std::string_view(child.name()) == "textureData"
                || std::string_view(child.name()) == "actionNode"
                || std::string_view(child.name()).starts_with("modifiers"))
                continue;
            // Every element adds its opening name and later a nameless close, so a control holding
            // one block reads " <templateCtrl> <actionBlock> </> </>".
            shape += std::string(" <") + child.name() + ">";
            walk(child);
            shape += " </>";
        }
    };
    // The walk starts below the command element, which is therefore not in the shape. Without such
    // an element pugixml gives a null node with no children, and the shape stays empty.
    walk(document->child("command"));
    return shape;
}

TEST_F(Builders, AControlTemplateCarriesItsBlockOrItsChildrenAndBlocks)
{
    templateCtrl panel;
    panel.ID = 1;
    panel.type = ctrlType::PANEL;
    // The texture gives the panel a child of its own, which the order check at the end of the test
    // needs.
    panel.textures.emplace(texturetype::BACKGROUND, textureData("bg", false));
    auto child = std::make_shared<templateCtrl>();
    child->ID = 2;
    auto block = std::make_shared<actionBlock>();
    block->ID = 5;

    struct shapeCase {
        const char* what;
        std::function<bool()> send;
        const char* shape;
    };
    // The first two rows use the overload with a single optional block, the other two the one with
    // lists. Empty lists must leave no empty children or actionBlocks element behind.
    const std::vector<shapeCase> cases = {
        { "no block", [&] { return connection.sendSaveCtrlTemplate(panel, nullptr); },
            " <templateCtrl> </>" },
        { "with block", [&] { return connection.sendSaveCtrlTemplate(panel, block.get()); },
            " <templateCtrl> <actionBlock> </> </>" },
        { "empty lists", [&] { return connection.sendSaveCtrlTemplate(panel, {}, {}); },
            " <templateCtrl> </>" },
        { "assembly",
            [&] {
                // The same child is passed twice and must be written twice, so the builder may not
                // drop duplicates.
                return connection.sendSaveCtrlTemplate(panel, { child, child }, { block });
            },
            " <templateCtrl> <children> <templateCtrl> </> <templateCtrl> </> </> <actionBlocks> "
            "<actionBlock> </> </> </>" },
    };
    for (const shapeCase& row : cases) {
        SCOPED_TRACE(row.what);
        link->commands.clear();
        // A failed send stops the test here, because the lines below index the first stored
        // command.
        ASSERT_TRUE(row.send());
        ASSERT_EQ(link->commands.size(), 1u);
        EXPECT_EQ(shapeOf(link->commands[0].bytes), row.shape);
    }
    // The block comes after the control's own texture slots.
    link->commands.clear();
    connection.sendSaveCtrlTemplate(panel, block.get());
    auto document = documents::loadDocument(link->commands[0].bytes);
    // Read from the parsed document because shapeOf leaves textureData out and could not show this
    // order.
    pugi::xml_node control = document->child("command").child("templateCtrl");
    EXPECT_STREQ(control.first_child().name(), "textureData");
    EXPECT_STREQ(control.last_child().name(), "actionBlock");
}

TEST_F(Builders, AResourceIsCopiedFromItsDocumentOrNothingIsSent)
{
    pugi::xml_document notOne;
    // The root element is not a resource, so the builder has to refuse the document before
    // anything reaches the link.
    notOne.append_child("template");
    EXPECT_FALSE(connection.sendSaveResource(notOne));
    EXPECT_TRUE(link->commands.empty());

    pugi::xml_document colour;
    pugi::xml_node element = colour.append_child("resource");
    element.append_attribute("type") = "8";
    element.append_attribute("name") = "red";
    // A nested element with its own attribute shows that the whole subtree is copied, not just the
    // top-level attributes.
    element.append_child("extra").append_attribute("a") = "1";
    ASSERT_TRUE(connection.sendSaveResource(colour));
    auto [xml, destination] = onlyCommand();
    EXPECT_EQ(xml,
        R"(<command commandType="44"><resource type="8" name="red"><extra a="1"/></resource></command>)");
    EXPECT_EQ(destination, "type 3");
}

TEST_F(Builders, ResourcesAreRequestedOnTheMainThread)
{
    // On the main thread the request is queued on the link before the call returns.
    connection.sendGetResources("g");
    // Reading the command straight away, with no main-thread pass in between, is what proves the
    // direct path.
    auto [xml, destination] = onlyCommand();
    EXPECT_EQ(xml, R"(<command commandType="43" gameName="g" memory="0"/>)");

    // From a worker it waits for the next main-thread pass.
    link->commands.clear();
    std::thread worker([&] { connection.sendGetResources("h"); });
    // The worker has finished before the check, so an empty store means the request was deferred
    // and not merely late.
    worker.join();
    EXPECT_TRUE(link->commands.empty());
    // Runs the waiting request on this thread, after which exactly one command must be stored.
    queues.runMainThreadPass();
    // The two names are already bound above, so std::tie assigns the new result to them.
    std::tie(xml, destination) = onlyCommand();
    EXPECT_EQ(xml, R"(<command commandType="43" gameName="h" memory="0"/>)");
}

} // namespace
} // namespace networkLayer
