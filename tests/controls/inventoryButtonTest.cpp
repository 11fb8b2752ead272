// Item cells: taps, slides off, long presses with the quantity dialog, edit mode and the quantity display.
#include "controls/inventoryButton.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "shell/quantityWindowScript.h"
#include "tests/controls/InventoryFixture.h"

using namespace controltest;
using T = networkLayer::UpdateInventoryType;
using networkLayer::itemQuantityDisplay;
using networkLayer::itemQuantityDisplayPositionVertical;
using networkLayer::itemQuantityDisplaySize;

namespace {

// Drives one item cell through a live inventory scene and checks both what the cell shows and
// which commands reach the game. Each test starts from an inventory sized to three places holding
// five potions, with the potion's cell already looked up. A test then plays a finger through the
// scene's input, steps frames so the cell can react, and reads the sent commands or the cell's own
// fields. Long presses depend on a timer that the test fires by hand, so no test waits for real
// time to pass. The quantity dialog is looked up under the canvas, apart from the cell that opened
// it.
class inventoryButtonSuite : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui.sizeTo(3);
        ui.addItem("potion", 5);
        ui.step();
        potion = ui.cell("potion");
        ASSERT_TRUE(potion);
    }
    // Gives the open dialog only when exactly one is live, and null both for none and for several.
    // Windows already marked for destruction are dropped first, since a closed dialog can still be
    // found under the canvas until it is really removed.
    shell::quantityWindowScript* dialog()
    {
        auto windows = ui.scene().find("Canvas")->getComponentsInChildren<shell::quantityWindowScript>();
        std::erase_if(windows, [](auto* w) { return w->object()->isDestroyPending(); });
        return windows.size() == 1 ? windows[0] : nullptr;
    }
    // Counts live dialogs, which lets a test tell "none" from "too many", two cases that dialog()
    // reports alike as null.
    std::size_t dialogs()
    {
        auto windows = ui.scene().find("Canvas")->getComponentsInChildren<shell::quantityWindowScript>();
        std::erase_if(windows, [](auto* w) { return w->object()->isDestroyPending(); });
        return windows.size();
    }
    // Leaves the finger down on return: the caller has to release it, and whether that release
    // counts as a tap is part of what the tests check. The step before the firing lets the cell
    // see the press, and the step after it lets the scene act on the timer.
    void longPress()
    {
        ui.input().press(uitest::UiScene::centreOf(*potion->object()));
        ui.step();
        ui.timers.fireRunning(); // the timer's thread, as the test thread plays it
        ui.timers.fireRunning(); // a second firing of the same press opens nothing more
        ui.step();
    }

    InventoryScene ui;
    // A plain pointer into the scene, not owned here. It must not be used once RESET_ITEMS has
    // been applied, because the cell is then gone.
    inventoryButton* potion { nullptr };
};
using inventoryButton = inventoryButtonSuite;

TEST_F(inventoryButton, TapSendsOneUseOfOneItemToTheGame)
{
    EXPECT_TRUE(ui.clickObject(*potion->object()));
    std::vector<networkLayer::commandData> raw;
    const auto sent = ui.sent(1, &raw);
    // An assertion that stops the test, because the lines below index element 0 of both lists.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, T::USE_ITEM);
    EXPECT_EQ(sent[0].itemEMTag, std::optional<std::string>("potion"));
    EXPECT_EQ(sent[0].quantity, 1);
    // The raw command carries the addressing (command type, control type, tag and control id),
    // while the decoded update in sent[0] says what happened to which item.
    EXPECT_EQ(raw[0].CT, networkLayer::commands::commandType::TARVIC_PUSH_DATA);
    EXPECT_EQ(raw[0].EMtype, networkLayer::EMType::INVENTORY);
    EXPECT_EQ(raw[0].EMTag, "bag");
    EXPECT_EQ(raw[0].sendingCtrlID, 42);
}

TEST_F(inventoryButton, SlidingOffSendsNothingAndRestoresTheColour)
{
    const glm::vec4 before = potion->img->color();
    ui.input().press(uitest::UiScene::centreOf(*potion->object()));
    ui.step();
    // The pressed tint takes 55/255, about 0.216, off the red channel, so a red of 1.0 would show
    // as about 0.784. The small tolerance covers float rounding.
    EXPECT_NEAR(potion->img->color().r, before.r - 55.0f / 255.0f, 1e-5f);
    // The finger leaves the cell while still down, and a frame passes before the release, so the
    // cell sees the slide first and the release is no tap.
    ui.input().move({ 5, 5 });
    ui.step();
    ui.input().release();
    ui.step(3);
    // Compared exactly, so the cell has to put the stored colour back. Adding 55/255 to the tinted
    // one could miss by a rounding error.
    EXPECT_EQ(potion->img->color(), before);
    EXPECT_EQ(ui.sentCount(), 0u);
}

TEST_F(inventoryButton, LongPressOpensOneQuantityDialogAndItsAnswerIsSent)
{
    longPress();
    ASSERT_EQ(dialogs(), 1u);
    auto* window = dialog();
    // The upper limit is the five potions added in SetUp, and the answer starts at 1.
    EXPECT_EQ(window->maxQuantity, 5);
    EXPECT_EQ(window->returnVal, 1);
    EXPECT_EQ(
        uitest::UiScene::part(*window->object(), "WindowTitle")->getComponent<engine::ui::Text>()->text(),
        "Quantity");
    // The finger from longPress() is still down. Its release must not count as a tap, or the
    // single command expected below would become two.
    ui.input().release();
    ui.step();
    // Emptied first so that the typed 3 is the whole entry and does not join text already in the
    // field.
    window->IF->setText("");
    EXPECT_TRUE(ui.typeInto(*window->object(), "InputField", "3"));
    EXPECT_TRUE(ui.click(*window->object(), "OKButton"));
    ui.step();
    const auto sent = ui.sent(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].quantity, 3);
    EXPECT_FALSE(potion->openQuantityDialog);
}

TEST_F(inventoryButton, CancelEndsTheLongPressSoTheNextTapCounts)
{
    longPress();
    ui.input().release();
    ui.step();
    ASSERT_TRUE(dialog());
    EXPECT_TRUE(ui.click(*dialog()->object(), "CancelButton"));
    ui.step();
    // The flag has to fall on Cancel as well as on OK, because the tap that follows must count as
    // an ordinary one.
    EXPECT_FALSE(potion->openQuantityDialog);
    EXPECT_TRUE(ui.clickObject(*potion->object()));
    const auto sent = ui.sent(1);
    // One command in all: the tap's. Neither the cancelled dialog nor the release of the long
    // press added one.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].quantity, 1);
}

TEST_F(inventoryButton, AnswerForACellThatIsGoneIsDropped)
{
    longPress();
    ui.input().release();
    ui.step();
    // Removes the cell while its dialog is open. The dialog outlives it, so OK is then pressed
    // with no cell left to answer to.
    ui.apply(InventoryScene::update(T::RESET_ITEMS));
    ASSERT_TRUE(dialog());
    EXPECT_TRUE(ui.click(*dialog()->object(), "OKButton"));
    // Several frames, so that a command sent late would still be counted.
    ui.step(3);
    EXPECT_EQ(ui.sentCount(), 0u);
}

TEST_F(inventoryButton, EditModeHandsThePressToTheControl)
{
    // Sits on the inventory's own object, not on the cell, and counts the presses handed up to it.
    auto* edit = ui.inventory->object()->addComponent<FakeEditTarget>();
    Edit::editMode = true;
    const glm::vec4 before = potion->img->color();
    ui.input().tap(uitest::UiScene::centreOf(*potion->object()));
    ui.step(2);
    EXPECT_EQ(edit->presses, 1);
    // In edit mode the cell neither keeps a pressed tint nor sends a use.
    EXPECT_EQ(potion->img->color(), before);
    EXPECT_EQ(ui.sentCount(), 0u);
}

TEST_F(inventoryButton, AFingerDraggedOverCellsReordersThem)
{
    ui.addItem("rope");
    ui.step(2);
    // The underscore stands for the third, empty place. The positions taken below rely on this
    // order.
    ASSERT_EQ(ui.cells(), "potion rope _");
    // All three points are read before the drag, since the cells change places during it.
    const glm::vec2 from = uitest::UiScene::centreOf(*potion->object());
    const glm::vec2 over = uitest::UiScene::centreOf(*ui.cell("rope")->object());
    const glm::vec2 free = uitest::UiScene::centreOf(*ui.inventory->contentPanel->child(2));
    ui.input().drag(from, over, 6);
    EXPECT_EQ(ui.cells(), "rope potion _");
    ui.step(2);
    ui.input().press(free, 1); // another finger does not take part in the drag
    ui.step();
    ui.input().release(1);
    ui.step();
    EXPECT_EQ(ui.cells(), "rope potion _");
    // The whole drag yields one order change, and the second finger's tap on the empty place adds
    // nothing to it.
    EXPECT_EQ(ui.sent(1).size(), 1u);
    EXPECT_EQ(ui.sent(1)[0].type, T::CHANGE_ITEMS_ORDER);
    EXPECT_FALSE(ui.inventory->draggingIB);
}

TEST_F(inventoryButton, QuantityDisplayBands)
{
    // One display setting and its expected look. The band is the text's lower and upper anchor as
    // a share of the cell's height, and a negative fill means the row has no bar to check.
    struct Row {
        const char* name;
        itemQuantityDisplay display;
        itemQuantityDisplaySize size;
        itemQuantityDisplayPositionVertical vertical;
        std::int32_t quantity, maximum;
        float bandLow, bandHigh;
        engine::ui::TextAnchor alignment;
        std::string text;
        float fill;
    };
    using A = engine::ui::TextAnchor;
    // The size sets the height of the band: an eighth for SMALL, a quarter for MEDIUM, half for
    // BIG and the whole cell for FULL, where TOP no longer matters. A MEDIUM band at the TOP thus
    // runs from 0.75 to 1, and a BIG one in the CENTER from 0.25 to 0.75. The bar's fill is
    // quantity over maximum held between 0 and 1: 3 of 4 gives 0.75, 9 of 4 would be 2.25 and
    // stays at 1, and a maximum of 0 gives 0.
    const Row rows[] = {
        { "fraction in the top quarter", itemQuantityDisplay::FRACTION, itemQuantityDisplaySize::MEDIUM,
            itemQuantityDisplayPositionVertical::TOP, 2, 10, 0.75f, 1, A::MiddleLeft, "2/10", -1 },
        { "small number at the bottom", itemQuantityDisplay::NORMAL, itemQuantityDisplaySize::SMALL,
            itemQuantityDisplayPositionVertical::BOTTOM, 7, 0, 0, 0.125f, A::MiddleRight, "7", -1 },
        { "big centred", itemQuantityDisplay::NORMAL, itemQuantityDisplaySize::BIG,
            itemQuantityDisplayPositionVertical::CENTER, 7, 0, 0.25f, 0.75f, A::MiddleCenter, "7", -1 },
        { "full cell", itemQuantityDisplay::NORMAL, itemQuantityDisplaySize::FULL,
            itemQuantityDisplayPositionVertical::TOP, 1, 0, 0, 1, A::MiddleCenter, "1", -1 },
        { "bar three quarters full", itemQuantityDisplay::SLIDER, itemQuantityDisplaySize::MEDIUM,
            itemQuantityDisplayPositionVertical::BOTTOM, 3, 4, 0, 0.25f, A::MiddleCenter, "3/4", 0.75f },
        { "bar without a maximum stays empty", itemQuantityDisplay::SLIDER, itemQuantityDisplaySize::MEDIUM,
            itemQuantityDisplayPositionVertical::BOTTOM, 3, 0, 0, 0.25f, A::MiddleCenter, "3/0", 0.0f },
        { "bar past its maximum stays full", itemQuantityDisplay::SLIDER, itemQuantityDisplaySize::MEDIUM,
            itemQuantityDisplayPositionVertical::BOTTOM, 9, 4, 0, 0.25f, A::MiddleCenter, "9/4", 1.0f },
    };
    // All rows run on the same cell, so each call must also replace whatever layout the row before
    // it left behind.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        potion->quantity = row.quantity;
        potion->setQuantityTextParams(
            row.display, row.size, row.vertical, {}, row.maximum, {}, {}, {}, {}, nullptr, nullptr, 0, 0);
        ui.step();
        auto* text = potion->btnTxt.get();
        ASSERT_TRUE(text);
        EXPECT_FLOAT_EQ(text->object()->rectTransform()->anchorMin().y, row.bandLow);
        EXPECT_FLOAT_EQ(text->object()->rectTransform()->anchorMax().y, row.bandHigh);
        EXPECT_EQ(text->alignment(), row.alignment);
        EXPECT_EQ(text->text(), row.text);
        if (row.fill >= 0) {
            ASSERT_TRUE(potion->sldImg);
            EXPECT_FLOAT_EQ(potion->sldImg->object()->rectTransform()->anchorMax().x, row.fill);
            // The number has to stay the last child of the cell, after the bar.
            EXPECT_EQ(text->object()->siblingIndex(), potion->object()->childCount() - 1);
        }
    }
}

TEST_F(inventoryButton, ZeroQuantityTakesItsColourAndNeverOpensTheDialog)
{
    // Set before the call below, which is where the zero colour gets picked.
    potion->quantity = 0;
    const documents::Color grey { 0.5f, 0.5f, 0.5f, 1 };
    potion->setQuantityTextParams(itemQuantityDisplay::NORMAL, itemQuantityDisplaySize::SMALL,
        itemQuantityDisplayPositionVertical::BOTTOM, {}, 0, {}, grey, {}, {}, nullptr, nullptr, 0, 0);
    // Read without a step in between, so the colour is applied by the call itself and not on a
    // later frame.
    EXPECT_EQ(potion->btnTxt->color(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    longPress();
    EXPECT_EQ(dialogs(), 0u);
    ui.input().release();
    ui.step();
    EXPECT_EQ(ui.sent(1).size(), 1u); // the release is a tap
}

} // namespace
