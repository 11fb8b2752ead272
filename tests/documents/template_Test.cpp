// Tests of the project document: attributes, children in order, skipped children and bounds.
#include "documents/template_.h"

#include "DocumentTestUtil.h"
#include "actions/model/actionBlock.h"
#include "engine/Log.h"

#include <clocale>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <locale>

using namespace networkLayer;
using documents::test::attributeNames;
using documents::test::parse;

namespace {

// Derives each value from the id, so that a control that lands in the wrong place can be told from
// its neighbours.
std::shared_ptr<templateCtrl> control(std::int32_t id, ctrlType type)
{
    auto c = std::make_shared<templateCtrl>();
    c->ID = id;
    c->type = type;
    c->name = "control " + std::to_string(id);
    // Ids 0 to 5 give screens 1 to 6, and id 6 starts again at 1.
    c->screen = 1 + id % 6;
    c->backgroundColor = { 0.2f, 0.4f, 0.6f, 1 };
    c->textures[texturetype::BACKGROUND] = textureData("bg" + std::to_string(id), id % 2 == 0);
    c->actionBlockID = id;
    return c;
}

// Builds the block through the reader from a text with a nested node, a target list that ends in a
// separator, and an escaped ampersand in a literal. The document dies with the function, so the
// block returned must not refer to it.
std::shared_ptr<actionBlock> block(std::int32_t id)
{
    std::string xml = "<actionBlock ID='" + std::to_string(id)
        + "'><actionNode trigger='1' triggerComments='press'><actionNode trigger='2' waitTicks='3'>"
          "<action type='1' targetID='3;7;' stringLiteral='a&amp;b'/></actionNode>"
          "<action type='2' valueLiteral1='0.5'/></actionNode><actionNode trigger='4'/></actionBlock>";
    pugi::xml_document document;
    document.load_string(xml.c_str());
    auto b = actionBlock::FromXml(document.document_element());
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(b) << xml;
    return b;
}

// A block whose chain of nodes is `depth` deep.
std::string chainBlock(std::size_t depth)
{
    // Opens all nodes before closing any, so each node is the only child of the one before. With a
    // depth of 2 the block holds one node inside another.
    std::string xml = "<actionBlock ID='9'>";
    for (std::size_t i = 0; i < depth; ++i)
        xml += "<actionNode trigger='1'>";
    for (std::size_t i = 0; i < depth; ++i)
        xml += "</actionNode>";
    return xml + "</actionBlock>";
}

// A project with entries in all four lists and with attributes set to recognisable values, for
// round trips. Its texts and floats are ordinary; writerProject adds the difficult ones.
template_ sampleProject()
{
    template_ p;
    p.ID = 17;
    // Two flags together, so that a reader taking the type as a single value would be noticed.
    p.type = templateType::VIRTUAL_JOYSTICK | templateType::KEYBOARD;
    p.name = "Cockpit";
    p.gameName = "Flight";
    p.description = "Left & right <panels>";
    p.resolution = resolutionSetting::LOW;
    p.gridOn = false;
    p.gridStep = 2.5f;
    p.orientationDropDownValue = 2;
    p.editCustomButton = true;
    p.editButtonText = "Edit";
    p.editButtonFontSize = 12;
    p.editButtonFontStyle = FontStyle::Bold;
    p.editButtonBackgroundColor = { 1, 0, 0, 0.5f };
    p.ShowTopBarFontName = "Mono";
    p.ShowTopBarButtonFontAutoresize = true;
    const ctrlType types[] = { ctrlType::BUTTON, ctrlType::PANEL, ctrlType::SLIDER_2D, ctrlType::POV,
        ctrlType::INVENTORY_BLOCKS, ctrlType::MOUSE_PAD, ctrlType::MESH_HOLDER, ctrlType::NULL_ };
    for (std::int32_t i = 0; i < 8; ++i)
        p.controlList.push_back(control(i, types[i]));
    for (std::int32_t i = 0; i < 4; ++i)
        p.actionBlockList.push_back(block(i));
    for (int i = 0; i < 3; ++i) {
        auto tag = std::make_shared<EMAdditionnalInfos>();
        tag->type = static_cast<EMType>(i + 1);
        tag->EMTag = "tag" + std::to_string(i);
        tag->category = "Lights";
        p.EMDescriptor.push_back(tag);
    }
    // Added from 8 down to 1, so that a reader which sorted the screens by number would show.
    for (int n = 8; n >= 1; --n)
        p.screenDataList.push_back(screenData::GetDefaultScreen(n));
    return p;
}

// A project that reaches every writer: each control type (and one past them), unsafe texts,
// unusual floats, an empty action block and null entries in every list.
template_ writerProject()
{
    template_ p = sampleProject();
    // Holds the characters that need escaping, white space an XML reader may normalise, a control
    // character, and at the end the first byte of a two-byte UTF-8 sequence without its second.
    p.description = "quote \" amp & lt < gt > apos ' tab\t lf\n cr\r bell\x07 cut\xC3";
    // The length is passed because a plain literal would stop at the zero byte; 9 counts the three
    // letters, the zero and "after".
    p.ShowTopBarText = std::string("nul\0after", 9);
    p.controlList.clear();
    for (std::int32_t t = 0; t <= 20; ++t) {
        auto c = control(t, static_cast<ctrlType>(t));
        c->text = "caf\xC3\xA9 \xF0\x9F\x98\x80 #" + std::to_string(t);
        // A very small number and a negative zero, with eight digits and a third on the next line,
        // reach the corners of float formatting. The not-a-number and infinite values below do the
        // same.
        c->anchMin = { 1e-5f, -0.0f };
        c->anchMax = { 12345678.0f, 1.0f / 3.0f };
        c->rotation = { 0.1f, 0.2f, 0.3f, 0.9f };
        c->springForce = std::numeric_limits<float>::quiet_NaN();
        c->meshScale = -std::numeric_limits<float>::infinity();
        c->textures[texturetype::HANDLE_1] = textureData(std::nullopt, true);
        p.controlList.push_back(c);
    }
    p.controlList.push_back(nullptr);
    p.actionBlockList.push_back(nullptr);
    p.actionBlockList.push_back(std::make_shared<actionBlock>());
    p.EMDescriptor.push_back(nullptr);
    p.EMDescriptor.push_back(std::make_shared<EMAdditionnalInfos>());
    p.screenDataList.push_back(nullptr);
    return p;
}

// 64-bit FNV-1a: each byte is mixed in by exclusive or and then multiplied, and the product wraps
// at 64 bits. The text "a" gives 0xaf63dc4c8601ec8c, and an empty text gives the start value.
std::uint64_t fnv1a(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (char c : bytes) {
        // Without the cast, a byte above 0x7F could be a negative char and spread ones over the
        // upper bits, so the hash would depend on the platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

// Holds the tree writer and the text writer to the same bytes, and both to a recorded size and
// hash. A change in attribute order, number format or escaping in either writer fails here.
TEST(template_, WrittenBytesAreTheSameOnEveryPathAndStayAsTheyWere)
{
    const template_ project = writerProject();
    const std::string tree = documents::saveRaw(*project.ToXml());
    // The bytes as they were when the text writer came, which the server has read ever since.
    EXPECT_EQ(tree.size(), 28361u);
    // The hash also catches changes that leave the length alone, such as two attributes of equal
    // length changing places.
    EXPECT_EQ(fnv1a(tree), 0xab2c423d75221f87u);
    EXPECT_EQ(project.ToXmlText(), tree);
}

TEST(template_, RoundTripKeepsEveryFieldAndTheDocumentOrder)
{
    template_ source = sampleProject();
    std::string written = documents::saveRaw(*source.ToXml());
    auto document = documents::loadDocument(written);
    template_::ReadReport report;
    auto copy = template_::FromXml(document.get(), &report);
    ASSERT_TRUE(copy);
    // Checked before the contents: a skipped child would otherwise only show up as a shorter list
    // or another text.
    EXPECT_EQ(report.skippedChildren(), 0);
    EXPECT_EQ(documents::saveRaw(*copy->ToXml()), written);

    ASSERT_EQ(copy->screenDataList.size(), 8u);
    // The source was filled from 8 down to 1, so position 0 must hold screen 8.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(copy->screenDataList[i]->screenID, 8 - i);
    ASSERT_EQ(copy->controlList.size(), 8u);
    EXPECT_EQ(copy->controlList[4]->type, ctrlType::INVENTORY_BLOCKS);
    EXPECT_EQ(copy->EMDescriptor[2]->EMTag, "tag2");
    ASSERT_EQ(copy->actionBlockList.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(copy->actionBlockList[i]->sameBlock(*source.actionBlockList[i])) << i;
    const actionNode& root = *copy->actionBlockList[2]->children[0];
    // The parent link must point to the node in the copy, not to the source's node.
    EXPECT_EQ(root.children[0]->parentAN, &root);
    // The text was "3;7;", and the separator at the end must not add a third target.
    EXPECT_EQ(root.children[0]->actions[0]->targetID, (std::vector<std::int32_t> { 3, 7 }));
    EXPECT_EQ(copy->type, templateType::VIRTUAL_JOYSTICK | templateType::KEYBOARD);
    EXPECT_EQ(copy->gridStep, 2.5f);
    EXPECT_FALSE(copy->gridOn);
    EXPECT_EQ(copy->editButtonBackgroundColor, (documents::Color { 1, 0, 0, 0.5f }));

    // Attribute order is the writer's, not the field order.
    EXPECT_EQ(attributeNames(document->document_element()),
        (std::vector<std::string> { "ID", "type", "readOnly", "name", "gameName", "description", "resolution",
            "gridOn", "screenRatio", "orientationDropDownValue", "gridStep", "editCustomButton",
            "editFontName", "editButtonText", "editButtonFontSize", "editButtonFontStyle",
            "editButtonFontAutoresize", "editButtonBackgroundColor", "editButtonFontColor",
            "editButtonTexture", "ShowTopBarCustomButton", "ShowTopBarFontName", "ShowTopBarText",
            "ShowTopBarButtonFontSize", "ShowTopBarButtonFontStyle", "ShowTopBarButtonFontAutoresize",
            "ShowTopBarButtonBackgroundColor", "ShowTopBarButtonFontColor", "ShowTopBarButtonTexture" }));
    std::vector<std::string> children;
    for (const pugi::xml_node& child : document->document_element().children())
        children.emplace_back(child.name());
    // The lists are written one after another: controls at 0 to 7, action blocks at 8 to 11, tags
    // at 12 to 14 and screens from 15. The checks below look at the borders between them.
    ASSERT_EQ(children.size(), 8u + 4u + 3u + 8u);
    EXPECT_EQ(children[7], "templateCtrl");
    EXPECT_EQ(children[8], "actionBlock");
    EXPECT_EQ(children[12], "EMAdditionnalInfos");
    EXPECT_EQ(children[15], "screenData");
}

// The same check as for controls, here on the project's attributes and on those of one screen and
// one tag. Nothing is left out, so the ID and the type get values of their own too.
TEST(template_, EveryWrittenAttributeReachesItsOwnFieldAndBack)
{
    template_ project;
    project.screenDataList.push_back(screenData::GetDefaultScreen(1));
    project.EMDescriptor.push_back(std::make_shared<EMAdditionnalInfos>());
    auto document = project.ToXml();
    pugi::xml_node root = document->document_element();
    auto expected = documents::test::giveDistinctValues(root, {});
    auto screenExpected = documents::test::giveDistinctValues(root.child("screenData"), {});
    auto tagExpected = documents::test::giveDistinctValues(root.child("EMAdditionnalInfos"), {});
    auto back = template_::FromXml(document.get());
    ASSERT_TRUE(back);
    // The document is kept in a variable because the nodes taken from it are only handles into it
    // and do not keep it alive.
    auto written = back->ToXml();
    pugi::xml_node again = written->document_element();
    EXPECT_EQ(documents::test::attributeValues(again), expected);
    EXPECT_EQ(documents::test::attributeValues(again.child("screenData")), screenExpected);
    EXPECT_EQ(documents::test::attributeValues(again.child("EMAdditionnalInfos")), tagExpected);
}

TEST(template_, DefaultsAndReadStyles)
{
    template_ defaults;
    auto element = defaults.ToXml();
    pugi::xml_node root = element->document_element();
    EXPECT_STREQ(root.attribute("screenRatio").value(), "1.333");
    EXPECT_STREQ(root.attribute("editFontName").value(), "Arial");
    EXPECT_STREQ(root.attribute("gridStep").value(), "5");

    struct Case {
        const char* attributes;
        bool gridOn;
        float gridStep;
        std::int32_t id;
    };
    // A missing attribute keeps its default: grid on, step 5, ID -1. An unreadable step also keeps
    // 5, whereas an unreadable boolean becomes false instead of the default true.
    const Case cases[] = {
        { "", true, 5, -1 },
        { "gridStep='2.5' ID=' 4 '", true, 2.5f, 4 },
        { "gridOn='maybe' gridStep='fine'", false, 5, -1 },
        { "gridOn='FALSE'", false, 5, -1 },
    };
    for (const Case& c : cases) {
        pugi::xml_document document;
        auto p = template_::FromXml(parse(document, std::string("<template ") + c.attributes + "/>"));
        ASSERT_TRUE(p) << c.attributes;
        EXPECT_EQ(p->gridOn, c.gridOn) << c.attributes;
        EXPECT_EQ(p->gridStep, c.gridStep) << c.attributes;
        EXPECT_EQ(p->ID, c.id) << c.attributes;
        EXPECT_EQ(p->screenRatio, 1.333f);
        // Reading does not fill in default screens; a project without screens stays without them.
        EXPECT_TRUE(p->screenDataList.empty());
    }
    pugi::xml_document bad;
    // A bad ID refuses the whole project even though its child is readable.
    EXPECT_FALSE(template_::FromXml(parse(bad, "<template ID='abc'><screenData screenID='1'/></template>")));
}

// One bad child must not cost the user the project. It is left out, counted by kind and logged,
// and the children after it are still read.
TEST(template_, RefusedChildrenAreSkippedAndCounted)
{
    pugi::xml_document document;
    // Of the controls, 'abc' and the one with slot 0 twice are refused, so 1 and 3 remain. One
    // screen and one action block have a bad ID, which makes 2 + 1 + 1 = 4 skipped. The comment,
    // the loose text and the unknown element are passed over without being counted.
    pugi::xml_node root = parse(document,
        "<template ID='1'>"
        "<templateCtrl ID='1'/><templateCtrl ID='abc'/>"
        "<templateCtrl ID='2'><textureData textureType='0' name='a'/><textureData textureType='0' name='b'/>"
        "</templateCtrl>"
        "<!-- a comment -->text<other/>"
        "<screenData screenID='x'/><screenData screenID='2'/>"
        "<EMAdditionnalInfos type='AXIS' EMTag='t' category='c' description='d'/>"
        "<templateCtrl ID='3'/>"
        "<actionBlock ID='zz'/><actionBlock ID='4'/><actionBlock/>"
        "</template>");
    std::vector<std::string> lines;
    auto previous
        = engine::setLogSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    template_::ReadReport report;
    auto p = template_::FromXml(root, &report);
    // Put back before the first ASSERT, which may leave the test: the sink writes to the local
    // list of lines and must not outlive it.
    engine::setLogSink(previous);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->controlList.size(), 2u);
    EXPECT_EQ(p->controlList[1]->ID, 3);
    EXPECT_EQ(report.skippedControls, 2);
    EXPECT_EQ(report.skippedScreens, 1);
    EXPECT_EQ(report.skippedActionBlocks, 1);
    EXPECT_EQ(report.skippedChildren(), 4);
    ASSERT_EQ(p->actionBlockList.size(), 2u);
    // A block without an ID is read with -1; only the unreadable ID 'zz' was refused.
    EXPECT_EQ(p->actionBlockList[1]->ID, -1);
    ASSERT_EQ(p->EMDescriptor.size(), 1u);
    // The type must be a number, so the name 'AXIS' gives NONE, but the tag itself is kept.
    EXPECT_EQ(p->EMDescriptor[0]->type, EMType::NONE);
    EXPECT_EQ(p->EMDescriptor[0]->description, "d");
    EXPECT_FALSE(lines.empty());
}

// Going over a bound is treated differently from a bad child: nothing is skipped, the whole
// project is refused. Nesting, action node depth and the number of screens are each checked, the
// first two also at the largest value allowed.
TEST(template_, DocumentsBeyondTheBoundsAreRefusedWhole)
{
    // Nests elements the reader does not know, so the depth bound has to count them too. The
    // screen after them keeps the document otherwise readable.
    auto nested = [](std::size_t depth) {
        std::string xml = "<template ID='1'>";
        for (std::size_t i = 0; i < depth; ++i)
            xml += "<n>";
        for (std::size_t i = 0; i < depth; ++i)
            xml += "</n>";
        return xml + "<screenData screenID='1'/></template>";
    };
    auto previous = engine::setLogSink([](engine::LogLevel, std::string_view) {});
    pugi::xml_document within;
    EXPECT_TRUE(template_::FromXml(parse(within, nested(template_::kMaxDepth))));
    pugi::xml_document beyond;
    EXPECT_FALSE(template_::FromXml(parse(beyond, nested(template_::kMaxDepth + 1))));

    // A chain of action nodes as deep as the macro editor may build reads; one level more
    // refuses the whole project instead of dropping the block.
    pugi::xml_document deepChain;
    auto deep = template_::FromXml(
        parse(deepChain, "<template>" + chainBlock(actionNode::maxDepth) + "</template>"));
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->actionBlockList.size(), 1u);
    // A chain that may be read must also be writable at its full depth.
    std::string rewritten = documents::saveRaw(*deep->ToXml());
    EXPECT_NE(rewritten.find("<actionNode trigger=\"1\""), std::string::npos);
    pugi::xml_document tooDeep;
    EXPECT_FALSE(template_::FromXml(parse(
        tooDeep, "<template><templateCtrl ID='1'/>" + chainBlock(actionNode::maxDepth + 1) + "</template>")));

    std::string many = "<template>";
    // The loop includes the bound itself, so it adds one screen more than allowed.
    for (std::size_t i = 0; i <= template_::kMaxScreens; ++i)
        many += "<screenData screenID='1'/>";
    pugi::xml_document tooMany;
    EXPECT_FALSE(template_::FromXml(parse(tooMany, many + "</template>")));
    engine::setLogSink(previous);
}

TEST(template_, OutputIsTheSameUnderADecimalCommaLocale)
{
    template_ project = sampleProject();
    std::string plain = documents::saveRaw(*project.ToXml());

    // Copied into a string because the pointer setlocale returns may be overwritten by the next
    // call.
    std::string saved = std::setlocale(LC_ALL, nullptr);
    // A locale that is not installed leaves the current one in place, so the test can stop here
    // with nothing to put back. Creating std::locale by that name would throw.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    std::locale::global(std::locale("de_DE.UTF-8"));
    std::string german = documents::saveRaw(*project.ToXml());
    // Reading happens before the locale is put back, so the parsing of "2.5" is checked under the
    // comma locale too.
    auto back = template_::FromXml(documents::loadDocument(german).get());
    std::locale::global(std::locale::classic());
    // Must come after the line above: setting the classic global locale also resets the C locale,
    // which would undo this.
    std::setlocale(LC_ALL, saved.c_str());

    // Compared only after the locale is restored, so a failing ASSERT cannot leave the comma
    // locale to later tests.
    EXPECT_EQ(german, plain);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->gridStep, 2.5f);
}

} // namespace
