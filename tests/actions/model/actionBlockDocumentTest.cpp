// Writing and reading action blocks, nodes and actions.
#include "actions/model/actionBlock.h"
#include "actions/model/cubicValueModifier.h"
#include "actions/model/deadZoneValueModifier.h"
#include "actions/model/invertAxisZoneValueModifier.h"
#include "actions/model/linearValueModifier.h"
#include "engine/Log.h"
#include "tests/actions/model/xmlText.h"
#include "tests/support/log/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace networkLayer;

namespace {

// Checks that action blocks, nodes and actions survive being written as XML and read back, and
// pins down how the reader treats odd input. fullAction, node and richBlock build trees in memory;
// ToXml and FromXml carry them through a document, sameBlock compares the result and
// expectParentLinks walks it. Other tests parse handwritten text to look at defaults, skipped
// items and limits. The seed given to fullAction goes into the target IDs, the source control and
// the label, so actions with different seeds are told apart: seed 1 gives targets 1, 5, -1 and
// source control 2.
std::unique_ptr<action> fullAction(int seed)
{
    auto a = std::make_unique<action>();
    a->type = actionType::SET_VALUE_LITERAL;
    a->targetID = { seed, seed + 4, -1 };
    a->valueLiteral1 = 0.25f;
    a->valueLiteral2 = 0.3333333f; // seven digits survive the text form exactly
    a->valueLiteral3 = -2.5f;
    a->valueFromControlID = seed * 2;
    a->stringLiteral = "label <&> \"" + std::to_string(seed);
    a->jctrlMode = joyCtrlMode::TARVIC;
    a->jctrlType = joyCtrlType::AXIS;
    a->joyid1 = 1;
    a->joyid2 = 2;
    a->joyid3 = 3;
    a->jbutton = 17;
    a->povid = 2;
    a->jaxis1 = axis::RX;
    a->jaxis2 = axis::SL0;
    a->jaxis3 = axis::SL1;
    a->EMTag1 = "gear";
    a->EMTag2 = "";
    a->EMTag3 = "flaps";
    a->key = static_cast<Keys>(65);
    a->modifier1 = Keys::Shift;
    a->modifier2 = Keys::Control;
    a->modifier3 = Keys::Alt;
    a->modifier4 = static_cast<Keys>(91);
    a->inputText = "hello world";
    a->inputTextEOL = true;
    return a;
}

// Builds a detached node and leaves parentAN alone, so trees assembled from it by hand get no
// parent links here.
std::unique_ptr<actionNode> node(actionTrigger trigger, int waitTicks)
{
    auto n = std::make_unique<actionNode>();
    n->trigger = trigger;
    n->waitTicks = waitTicks;
    return n;
}

// Two roots; the first holds a branched subtree, every field off its default somewhere.
std::shared_ptr<actionBlock> richBlock()
{
    auto block = std::make_shared<actionBlock>();
    block->ID = 42;
    auto linear = std::make_unique<linearValueModifier>();
    linear->setRangeHigh(0.25f);
    block->modifiersAxis1.push_back(std::move(linear));
    // A second curve on the same axis gives the round trip an order to keep.
    block->modifiersAxis1.push_back(std::make_unique<cubicValueModifier>());
    auto dead = std::make_unique<deadZoneValueModifier>();
    dead->setActiveMin(0.4f);
    dead->setActiveMax(0.6f);
    block->modifiersAxis2.push_back(std::move(dead));
    block->modifiersAxis3.push_back(std::make_unique<invertAxisZoneValueModifier>());

    auto root = node(actionTrigger::VALUE_BETWEEN, 12);
    root->minValue1 = 0.25f;
    root->maxValue1 = 0.5f;
    // Only some members of each numbered group are set, with different values, so a reader or
    // writer that mixes up the indexes gives an unequal block.
    root->minValue2 = -1;
    // Small enough to be written with an exponent, which the reader then has to accept.
    root->maxValue3 = 1E-05f;
    root->equalsValue1 = 2;
    root->equalsValue3 = -7;
    root->compareValue1 = true;
    root->compareValue3 = true;
    root->useOriginalValue2 = true;
    root->valueCompareGateType = valueComparerGateType::OR;
    root->triggerComments = "first";
    root->actions.push_back(fullAction(1));
    // An action with all defaults next to a full one shows that values do not leak from one to the
    // next.
    root->actions.push_back(std::make_unique<action>());
    auto child = node(actionTrigger::ALWAYS, 5);
    child->actions.push_back(fullAction(2));
    child->children.push_back(node(actionTrigger::ALWAYS, 0));
    root->children.push_back(std::move(child));
    root->children.push_back(node(actionTrigger::PRESSED, 0));
    block->children.push_back(std::move(root));
    block->children.push_back(node(actionTrigger::RELEASED, 0));

    setter s;
    s.type = setterType::TARVIC_SET_VALUE_AXIS;
    s.EMTag1 = "throttle";
    s.enableSetter = true;
    s.useOriginalValue1 = true;
    block->setters.push_back(s);
    block->setters.push_back(setter {});
    return block;
}

// Walks with its own stack instead of recursion, since it also runs on a chain thousands of levels
// deep. Roots must have a null parent because the block that holds them is not a node.
void expectParentLinks(const actionBlock& block)
{
    std::vector<const actionNode*> stack;
    for (const auto& root : block.children) {
        EXPECT_EQ(root->parentAN, nullptr);
        stack.push_back(root.get());
    }
    while (!stack.empty()) {
        const actionNode* n = stack.back();
        stack.pop_back();
        for (const auto& child : n->children) {
            EXPECT_EQ(child->parentAN, n);
            stack.push_back(child.get());
        }
    }
}

// Writes all opening tags and then as many closing ones, so each node sits inside the one before.
// Depth 2 gives a root with one child.
std::string chainXml(std::size_t depth)
{
    std::string xml = "<actionBlock ID=\"1\">";
    for (std::size_t i = 0; i < depth; ++i)
        xml += "<actionNode trigger=\"7\">";
    for (std::size_t i = 0; i < depth; ++i)
        xml += "</actionNode>";
    return xml + "</actionBlock>";
}

using testsupport::LogCapture;

} // namespace

TEST(ActionBlockDocument, WriteThenReadGivesEqualTreeAndSameText)
{
    auto block = richBlock();
    std::unique_ptr<pugi::xml_document> written = block->ToXml();
    auto read = actionBlock::FromXml(written.get());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->sameBlock(*block));
    expectParentLinks(*read);
    // A second write of the read block is the same text: nothing is lost or reordered.
    EXPECT_EQ(testXml::documentText(read->ToXml()), testXml::documentText(written));
    // The copy used by editors goes the same way.
    auto copied = block->copy();
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->sameBlock(*block));
    // Different addresses show that the copy owns its nodes and does not share them with the
    // source.
    EXPECT_NE(copied->children[0].get(), block->children[0].get());
}

TEST(ActionBlockDocument, DocumentStartsWithDeclarationAndRootElement)
{
    std::unique_ptr<pugi::xml_document> document = actionBlock().ToXml();
    pugi::xml_node declaration = document->first_child();
    ASSERT_EQ(declaration.type(), pugi::node_declaration);
    EXPECT_STREQ(declaration.attribute("version").value(), "1.0");
    EXPECT_STREQ(declaration.attribute("encoding").value(), "UTF-8");
    // document_element skips the declaration, which is the first child, and finds the first real
    // element.
    EXPECT_STREQ(document->document_element().name(), "actionBlock");
}

TEST(ActionBlockDocument, EmptyBlockWritesItsThreeModifierLists)
{
    actionBlock block;
    block.ID = 3;
    std::unique_ptr<pugi::xml_document> document = block.ToXml();
    // The modifier lists appear even when empty, while missing nodes and setters leave no element
    // behind.
    EXPECT_EQ(testXml::text(document->document_element()),
        "<actionBlock ID=\"3\"><modifiersAxis1/><modifiersAxis2/><modifiersAxis3/></actionBlock>");
    auto read = actionBlock::FromXml(document.get());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->sameBlock(block));
}

TEST(ActionBlockDocument, IdentityAttribute)
{
    // An ID that is present but not a whole number rejects the block, while a missing one reads as
    // -1. Blanks around the number and a plus sign are accepted, and the element name is
    // case-sensitive.
    struct row {
        const char* xml;
        bool reads;
        int id;
    } rows[] = {
        { "<actionBlock ID=\"abc\"/>", false, 0 },
        { "<actionBlock ID=\"4.0\"/>", false, 0 },
        { "<actionBlock/>", true, -1 },
        { "<actionBlock ID=\" +12 \"/>", true, 12 },
        { "<actionblock ID=\"1\"/>", false, 0 },
    };
    for (const row& r : rows) {
        auto document = testXml::parse(r.xml);
        // Starts as true so that the check below proves the reader clears it, even when it turns
        // the block down. A bad ID must not be reported as a block over its limits.
        bool beyondBounds = true;
        auto block = actionBlock::FromXml(document->document_element(), beyondBounds);
        EXPECT_EQ(static_cast<bool>(block), r.reads) << r.xml;
        EXPECT_FALSE(beyondBounds) << r.xml;
        if (block) {
            EXPECT_EQ(block->ID, r.id) << r.xml;
        }
    }
    // A null document and an empty node both give no block instead of failing; the cast names the
    // document overload.
    EXPECT_FALSE(actionBlock::FromXml(static_cast<const pugi::xml_document*>(nullptr)));
    EXPECT_FALSE(actionBlock::FromXml(pugi::xml_node()));
}

TEST(ActionBlockDocument, NodeWritesChildrenBeforeActionsAndReaderKeepsOrderPerKind)
{
    actionNode n;
    // The action is added before the child nodes, yet the names below show it written last: the
    // output is grouped by kind, not by order of insertion.
    n.actions.push_back(fullAction(1));
    n.children.push_back(node(actionTrigger::ALWAYS, 1));
    n.children.push_back(node(actionTrigger::ALWAYS, 2));
    std::unique_ptr<pugi::xml_document> document = n.ToXml();
    std::vector<std::string> names;
    for (pugi::xml_node child : document->document_element().children())
        names.emplace_back(child.name());
    EXPECT_EQ(names, (std::vector<std::string> { "actionNode", "actionNode", "action" }));

    // Actions and nodes alternate here, with a comment, loose text and an unknown element between
    // them. The reader sorts them into two lists, skips the rest and keeps document order within
    // each list; the type and waitTicks numbers serve as labels to show it.
    auto mixed = testXml::parse(
        "<actionNode><action type=\"1\"/><!-- note --><actionNode waitTicks=\"1\"/>text<action type=\"2\"/>"
        "<unknown/><actionNode waitTicks=\"2\"/></actionNode>");
    auto read = actionNode::FromXml(mixed.get());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->actions.size(), 2u);
    EXPECT_EQ(read->actions[0]->type, actionType::SEND_PRESSED);
    EXPECT_EQ(read->actions[1]->type, actionType::SEND_RELEASED);
    ASSERT_EQ(read->children.size(), 2u);
    EXPECT_EQ(read->children[0]->waitTicks, 1);
    EXPECT_EQ(read->children[1]->waitTicks, 2);
    // A lone node's reader leaves the parent links to the block reader.
    EXPECT_EQ(read->children[0]->parentAN, nullptr);
}

TEST(ActionBlockDocument, WritersUseTheFixedAttributeOrder)
{
    // Each name is followed by a blank, which is why the expected strings end with one.
    auto names = [](const std::unique_ptr<pugi::xml_document>& document) {
        std::string joined;
        for (pugi::xml_attribute a : document->document_element().attributes())
            joined += std::string(a.name()) + " ";
        return joined;
    };
    EXPECT_EQ(names(action().ToXml()),
        "type targetID valueLiteral1 valueLiteral2 valueLiteral3 valueFromControlID stringLiteral jctrlMode "
        "jctrlType joyid1 joyid2 joyid3 jbutton povid jaxis1 jaxis2 jaxis3 EMTag1 EMTag2 EMTag3 key "
        "modifier1 "
        "modifier2 modifier3 modifier4 inputText inputTextEOL ");
    EXPECT_EQ(names(actionNode().ToXml()),
        "trigger waitTicks minValue1 minValue2 minValue3 maxValue1 maxValue2 maxValue3 equalsValue1 "
        "equalsValue2 equalsValue3 compareValue1 compareValue2 compareValue3 valueCompareGateType "
        "useOriginalValue1 useOriginalValue2 useOriginalValue3 triggerComments ");
    // Pins the default text as well as the order: an unset source control is written as -1, and a
    // boolean as False with a capital letter.
    EXPECT_EQ(testXml::text(action().ToXml()->document_element()),
        "<action type=\"0\" targetID=\"\" valueLiteral1=\"0\" valueLiteral2=\"0\" valueLiteral3=\"0\" "
        "valueFromControlID=\"-1\" stringLiteral=\"\" jctrlMode=\"0\" jctrlType=\"0\" joyid1=\"0\" "
        "joyid2=\"0\" "
        "joyid3=\"0\" jbutton=\"0\" povid=\"0\" jaxis1=\"0\" jaxis2=\"0\" jaxis3=\"0\" EMTag1=\"\" "
        "EMTag2=\"\" "
        "EMTag3=\"\" key=\"0\" modifier1=\"0\" modifier2=\"0\" modifier3=\"0\" modifier4=\"0\" "
        "inputText=\"\" "
        "inputTextEOL=\"False\"/>");
}

TEST(ActionBlockDocument, TargetIDsWrittenWithTrailingSeparatorAndReadSkippingJunk)
{
    action a;
    a.targetID = { 3, 7 };
    EXPECT_STREQ(a.ToXml()->document_element().attribute("targetID").value(), "3;7;");

    // The value is split at semicolons, and pieces that are empty or not a whole number are
    // dropped without losing their neighbours: 3;4.5;7 gives 3 and 7. The number 99999999999 does
    // not fit in 32 bits, so it is dropped too, not clamped.
    struct row {
        const char* value;
        std::vector<std::int32_t> targets;
    } rows[] = {
        { "3;7;", { 3, 7 } },
        { "3;;7", { 3, 7 } },
        { "3;x;7;", { 3, 7 } },
        { "", {} },
        { ";;;", {} },
        { " 3 ; -7 ;", { 3, -7 } },
        { "3;4.5;7", { 3, 7 } },
        { "99999999999;1", { 1 } },
    };
    for (const row& r : rows) {
        auto document = testXml::parse(std::string("<action targetID=\"") + r.value + "\"/>");
        auto read = action::FromXml(document.get());
        ASSERT_TRUE(read) << r.value;
        EXPECT_EQ(read->targetID, r.targets) << r.value;
    }
}

TEST(ActionBlockDocument, UnreadableValuesKeepDefaultsAndBooleansReadFalse)
{
    // Unlike a bad block ID, a bad value here costs only its own field. A decimal comma is not
    // accepted, so 1,5 and 0,5 leave 0, while blanks around 0.75 and the plus sign in +3 do no
    // harm.
    auto document = testXml::parse(
        "<actionBlock ID=\"5\" extra=\"1\"><actionNode trigger=\"x\" waitTicks=\"1,5\" minValue1=\"0,5\" "
        "maxValue1=\" 0.75 \" equalsValue1=\"+3\" compareValue1=\"yes\" compareValue2=\"tRuE\" "
        "valueCompareGateType=\"77\"><action type=\"3\" joyid1=\"4e2\" valueLiteral1=\"abc\" "
        "inputTextEOL=\"1\" "
        "valueFromControlID=\" 8 \"/></actionNode></actionBlock>");
    auto block = actionBlock::FromXml(document.get());
    ASSERT_TRUE(block);
    ASSERT_EQ(block->children.size(), 1u);
    const actionNode& n = *block->children[0];
    EXPECT_EQ(n.trigger, actionTrigger::NONE);
    EXPECT_EQ(n.waitTicks, 0);
    EXPECT_EQ(n.minValue1, 0);
    EXPECT_EQ(n.maxValue1, 0.75f);
    EXPECT_EQ(n.equalsValue1, 3);
    // Booleans are true for the word true in any mix of case; yes and, further down, 1 read as
    // false.
    EXPECT_FALSE(n.compareValue1);
    EXPECT_TRUE(n.compareValue2);
    EXPECT_EQ(static_cast<int>(n.valueCompareGateType), 77); // kept as read
    ASSERT_EQ(n.actions.size(), 1u);
    const action& a = *n.actions[0];
    EXPECT_EQ(a.type, actionType::SEND_VALUE);
    // 4e2 is a number but not in whole-number form, so this integer field keeps 0.
    EXPECT_EQ(a.joyid1, 0);
    EXPECT_EQ(a.valueLiteral1, 0);
    EXPECT_FALSE(a.inputTextEOL);
    EXPECT_EQ(a.valueFromControlID, 8);
}

TEST(ActionBlockDocument, ModifierListsSkipUnknownCurvesAndAppendAcrossRepeatedLists)
{
    // The first axis has two lists, and the second adds to the first. The unknown curve and the
    // foreign element are dropped, which leaves cubic and then dead zone. The entry for the third
    // axis has no type, so that list stays empty.
    auto document = testXml::parse(
        "<actionBlock ID=\"1\"><modifiersAxis1><valueModifier type=\"cubicValueModifier\"/>"
        "<valueModifier type=\"splineValueModifier\" activeMin=\"0.2\"/><other/></modifiersAxis1>"
        "<modifiersAxis1><valueModifier type=\"deadZoneValueModifier\"/></modifiersAxis1>"
        "<modifiersAxis3><valueModifier activeMin=\"0.2\"/></modifiersAxis3></actionBlock>");
    auto block = actionBlock::FromXml(document.get());
    ASSERT_TRUE(block);
    ASSERT_EQ(block->modifiersAxis1.size(), 2u);
    EXPECT_EQ(block->modifiersAxis1[0]->valueModifierType(), "cubicValueModifier");
    EXPECT_EQ(block->modifiersAxis1[1]->valueModifierType(), "deadZoneValueModifier");
    EXPECT_TRUE(block->modifiersAxis2.empty());
    EXPECT_TRUE(block->modifiersAxis3.empty());
}

TEST(ActionBlockDocument, DeepChainReadsAndWritesWithoutRecursion)
{
    // Deep enough to strain the call stack if reading, writing, comparing or freeing used one call
    // per level, yet within the depth limit.
    constexpr std::size_t depth = 5000;
    auto block = std::make_shared<actionBlock>();
    block->ID = 9;
    block->children.push_back(node(actionTrigger::PRESSED, 1));
    // Each node is owned through a pointer in its parent's list, so this raw pointer stays valid
    // while the chain grows below it.
    actionNode* tail = block->children[0].get();
    for (std::size_t i = 1; i < depth; ++i) {
        // The wait changes from level to level in a cycle of seven, so a lost or shifted level
        // makes the comparison fail.
        tail->children.push_back(node(actionTrigger::ALWAYS, static_cast<int>(i % 7)));
        tail = tail->children[0].get();
    }
    // The single action sits at the very bottom, so the count of 1 below shows that the walk gets
    // all the way down.
    tail->actions.push_back(fullAction(5));
    std::unique_ptr<pugi::xml_document> document = block->ToXml();
    auto read = actionBlock::FromXml(document.get());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->sameBlock(*block));
    expectParentLinks(*read);
    std::vector<const action*> actions;
    // as_const selects the overload that collects pointers to const actions.
    std::as_const(*read).getAllActions(actions);
    EXPECT_EQ(actions.size(), 1u);
}

TEST(ActionBlockDocument, DepthLimitIsTenThousandLevels)
{
    {
        // Exactly maxDepth nested nodes must still read; one more, below, must not. The braces
        // free this large document and its block before the second is built.
        auto document = testXml::parse(chainXml(actionNode::maxDepth));
        auto block = actionBlock::FromXml(document.get());
        ASSERT_TRUE(block);
    }
    // Created after the chain that reads, so the lines captured belong to the one that is refused.
    LogCapture log;
    auto document = testXml::parse(chainXml(actionNode::maxDepth + 1));
    bool beyondBounds = false;
    EXPECT_FALSE(actionBlock::FromXml(document->document_element(), beyondBounds));
    // Tells the caller that a limit was the reason, unlike the malformed blocks in the identity
    // test, where the flag is false.
    EXPECT_TRUE(beyondBounds);
    const auto lines = log.snapshot();
    ASSERT_FALSE(lines.empty());
    // The last log line has to name the refused block; chainXml gives it ID 1.
    EXPECT_NE(lines.back().find("actionBlock 1"), std::string::npos);
}

TEST(ActionBlockDocument, BlockOverCountCapsReadsAsNone)
{
    LogCapture log;
    std::string many = "<actionBlock ID=\"2\"><actionNode>";
    // The loop includes the limit itself, so it writes maxActions + 1 actions, the smallest count
    // that must be refused.
    for (std::size_t i = 0; i <= actionNode::maxActions; ++i)
        many += "<action/>";
    many += "</actionNode></actionBlock>";
    auto document = testXml::parse(many);
    EXPECT_FALSE(actionBlock::FromXml(document.get()));
    EXPECT_FALSE(log.snapshot().empty());

    // No ID is given here, which alone would still read as -1, so the refusal comes from the
    // maxTargets + 1 targets.
    std::string targets = "<actionBlock><actionNode><action targetID=\"";
    for (std::size_t i = 0; i <= action::maxTargets; ++i)
        targets += "1;";
    targets += "\"/></actionNode></actionBlock>";
    auto second = testXml::parse(targets);
    EXPECT_FALSE(actionBlock::FromXml(second.get()));
}

TEST(ActionBlockDocument, GetAllActionsVisitsNodesBeforeChildrenAndSkipsListed)
{
    auto block = richBlock();
    // The list starts with the root's second action. The walk must leave it in first place, not
    // add it again, and append the root's other action and then the child's, three in all.
    std::vector<action*> list { block->children[0]->actions[1].get() };
    block->getAllActions(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], block->children[0]->actions[1].get());
    EXPECT_EQ(list[1], block->children[0]->actions[0].get());
    EXPECT_EQ(list[2], block->children[0]->children[0]->actions[0].get());

    // The same walk from one node: its own actions, then its subtree's, skipping what is listed.
    actionNode& root = *block->children[0];
    // Here the child's action is listed beforehand, so it stays in front and both of the root's
    // own actions follow it.
    std::vector<action*> fromNode { root.children[0]->actions[0].get() };
    root.getAllActions(fromNode);
    EXPECT_EQ(fromNode,
        (std::vector<action*> {
            root.children[0]->actions[0].get(), root.actions[0].get(), root.actions[1].get() }));
}

TEST(ActionBlockDocument, TreesWithEmptySlotsAreFreed)
{
    // A node moved into another tree leaves an empty slot in its old list.
    auto source = std::make_shared<actionBlock>();
    source->children.push_back(node(actionTrigger::PRESSED, 0));
    source->children[0]->children.push_back(node(actionTrigger::ALWAYS, 0));
    source->children[0]->children.push_back(node(actionTrigger::ALWAYS, 0));
    auto target = std::make_shared<actionBlock>();
    // The child is moved out first, while source->children[0] still points to its parent. Moving
    // the parent first would leave that slot null and this access would fail.
    target->children.push_back(std::move(source->children[0]->children[1]));
    target->children.push_back(std::move(source->children[0]));
    // There is nothing to compare: the test passes if both trees can be destroyed. The source now
    // has an empty root slot, and the second root of the target has an empty child slot.
    source.reset();
    target.reset();
}
