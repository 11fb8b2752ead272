// The skin store's reader, the painter of every skin type, and the built-in skins.
#include "shell/UISkin.h"

#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/ProjectAssets.h"
#include "shell/SkinSpriteHolder.h"
#include "shell/WidgetBuilders.h"
#include "tests/shell/SkinValueFixture.h"
#include "tests/support/FakeProjectAssets.h"
#include "tests/support/UiScene.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using shell::UISkin;
using skintest::Family;
using skintest::skinValueRows;
using Type = UISkin::skinType;
using Value = std::variant<glm::vec4, bool, int32_t, std::string>;

// The full set of sections. SkinDoc writes all of them by default, because the reader stops at the
// first one it misses.
constexpr const char* kSections[] { "topPanel", "templatePanel", "window", "contextMenu", "propertyMenu",
    "macro" };

// A skin document built attribute by attribute.
struct SkinDoc {
    std::string root { "UISkin" };
    // Empty by default, in which case a load leaves the skin's name and other identity values as
    // they were.
    std::vector<std::pair<std::string, std::string>> rootAttributes;
    // Sets both which sections are written and their order, so a test can drop or shuffle them.
    std::vector<std::string> sections { std::begin(kSections), std::end(kSections) };
    // Kept per section in the order of the calls. Attributes of a section that is not in the list
    // above are left out by build.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> attributes;

    // Returns the document so calls can be chained. It appends, so setting one attribute twice
    // writes it twice instead of replacing it.
    SkinDoc& set(const std::string& section, const std::string& attribute, const std::string& text)
    {
        attributes[section].emplace_back(attribute, text);
        return *this;
    }
    // Turns the lists into a pugi document. The caller gets ownership and must keep the document
    // alive while it uses nodes, since a pugi node is a mere handle into it.
    std::unique_ptr<pugi::xml_document> build() const
    {
        auto doc = std::make_unique<pugi::xml_document>();
        pugi::xml_node r = doc->append_child(root.c_str());
        for (auto& [name, text] : rootAttributes)
            r.append_attribute(name.c_str()) = text.c_str();
        for (const std::string& section : sections) {
            pugi::xml_node element = r.append_child(section.c_str());
            if (auto it = attributes.find(section); it != attributes.end())
                for (auto& [name, text] : it->second)
                    element.append_attribute(name.c_str()) = text.c_str();
        }
        return doc;
    }
    // The temporary document lives until loadXml returns, as it lasts to the end of the full
    // expression.
    void load() const { UISkin::loadXml(build().get()); }
};

// A StoreValue is a pointer to one of the skin's values, typed by family. The visit copies what it
// points to, so later loads do not alter the result.
Value read(const skintest::StoreValue& store)
{
    return std::visit([](auto* p) { return Value(*p); }, store);
}

// Copies the whole store for comparison: first the table's values in row order, then the four
// identity values. WhiteFlatSkinIsTheDefaultsWrittenOut depends on this layout.
std::vector<Value> snapshot()
{
    std::vector<Value> out;
    for (const auto& row : skinValueRows())
        out.push_back(read(row.store));
    out.emplace_back(UISkin::lastLoadedSkinName);
    out.emplace_back(UISkin::lastLoadedSkinInternalName);
    out.emplace_back(UISkin::lastLoadedSkinDefaultScreenBackground);
    out.emplace_back(UISkin::lastLoadedSkinDefaultParticleEnabled);
    return out;
}

// Puts every value back to its default, identity values included.
void resetStore()
{
    SkinDoc doc;
    // The identity values have to be written out, because a root without these attributes keeps
    // the previous ones.
    doc.rootAttributes = { { "Name", "None" }, { "InternalName", "whiteSkin" },
        { "defaultScreenBackground", "default" }, { "defaultParticleEnabled", "True" } };
    // A load overlays what the document carries, so each row has to be written for the whole store
    // to return to its defaults.
    for (const auto& row : skinValueRows())
        doc.set(row.section, row.attribute, row.defaultText);
    doc.load();
}

// A distinct value for every row: colours k/256 red (exact in text and float), integers
// 100 + k, sprite names "sprite<k>", fill flags alternating.
struct DistinctSkin {
    // The document to load and, by row name, the value expected after loading. Both are filled in
    // the same pass, so they cannot drift apart.
    SkinDoc doc;
    std::map<std::string, Value> expected;

    DistinctSkin()
    {
        // Counts over all families together, so no number is used by two rows.
        int k = 0;
        for (const auto& row : skinValueRows()) {
            ++k;
            char text[64];
            switch (row.family) {
            case Family::Colour: {
                // For k = 3 this is 0.01171875. Dividing by 256 is exact in a float, and ten
                // digits are enough to write the result out in full, so the comparison needs no
                // tolerance.
                const float r = static_cast<float>(k) / 256.0f;
                // The text puts alpha first and the vector puts it last: "0.75;r;0.5;0.25" is
                // expected back as (r, 0.5, 0.25, 0.75).
                std::snprintf(text, sizeof text, "0.75;%.10g;0.5;0.25", static_cast<double>(r));
                expected[row.name] = glm::vec4(r, 0.5f, 0.25f, 0.75f);
                break;
            }
            case Family::Flag:
                std::snprintf(text, sizeof text, "%s", k % 2 ? "True" : "False");
                expected[row.name] = k % 2 == 1;
                break;
            case Family::Integer:
                std::snprintf(text, sizeof text, "%d", 100 + k);
                expected[row.name] = int32_t(100 + k);
                break;
            case Family::Text:
                std::snprintf(text, sizeof text, "sprite%d", k);
                expected[row.name] = std::string(text);
                break;
            }
            doc.set(row.section, row.attribute, text);
        }
    }
    // An unknown name throws from at and a wrong family throws from get, so a mistyped name fails
    // the test instead of comparing a default.
    glm::vec4 colour(const std::string& name) const { return std::get<glm::vec4>(expected.at(name)); }
    bool flag(const std::string& name) const { return std::get<bool>(expected.at(name)); }
    // Spacings are stored as integers but compared with float offsets.
    float margin(const std::string& name) const
    {
        return static_cast<float>(std::get<int32_t>(expected.at(name)));
    }
    const std::string& sprite(const std::string& name) const
    {
        return std::get<std::string>(expected.at(name));
    }
};

// The tiny texture is a filler; the tests tell sprites apart by the name set here.
std::shared_ptr<engine::Sprite> makeSprite(const std::string& name)
{
    auto sprite = engine::Sprite::create(std::make_shared<engine::Texture2D>(2, 2));
    sprite->setName(name);
    return sprite;
}

// The skin's values are static and outlive a test, so they are reset on both sides of it. The
// constructor's body runs after the members are built and the destructor's body before they go, so
// both resets have a scene to repaint.
class SkinTest : public testing::Test {
protected:
    SkinTest() { resetStore(); }
    ~SkinTest() override { resetStore(); }

    // Makes an object with a skin component, under the canvas unless a parent is given. The type
    // is set before the first step, as that step paints the widget.
    UISkin* widget(Type type, const std::string& name = "Widget", engine::SceneObject* parent = nullptr)
    {
        engine::SceneObject* o = s.scene().createUiObject(name, parent ? parent : &s.canvas());
        auto* skin = o->addComponent<UISkin>();
        skin->type = type;
        return skin;
    }
    // A text child stretched over its parent with the same inset on every side.
    engine::ui::Text* text(engine::SceneObject* parent, const std::string& name = "Text", float inset = 1)
    {
        auto* t
            = shell::widgets::text(s.scene(), name, parent, "x", 20, engine::ui::TextAnchor::MiddleCenter);
        // The upper offsets point inwards when negative, so the inset is added at the lower left
        // and subtracted at the upper right.
        t->object()->rectTransform()->setOffsetMin({ inset, inset });
        t->object()->rectTransform()->setOffsetMax({ -inset, -inset });
        return t;
    }
    // Gives left, right, top, bottom as positive distances. Offsets of (0, 3) and (0, -8) read as
    // (0, 0, 8, 3).
    static glm::vec4 insets(engine::Component* c)
    {
        auto* rt = c->object()->rectTransform();
        return { rt->offsetMin().x, -rt->offsetMax().x, -rt->offsetMax().y, rt->offsetMin().y };
    }

    // Must stay declared before assets, which is built from this scene's engine.
    uitest::UiScene s;
    testsupport::FakeProjectAssets assets { s.engine() };
};

// ---- Reader ----

struct ReadCase {
    const char* section;
    const char* attribute;
    const char* text;
    // Written straight into the store before the load. It must hold the same type as the
    // attribute's value, or std::get throws.
    Value before;
    Value after;
};

// Loads one attribute per case over a known value, so a text that does not parse shows up as that
// value still being there.
TEST_F(SkinTest, ReaderParsesEachFamilyAndKeepsValuesThatDoNotParse)
{
    const glm::vec4 grey(0.25f, 0.25f, 0.25f, 0.25f);
    // Colours are alpha first, so "0.5;1;0;0" is red at half alpha. Empty pieces are dropped:
    // "1;;1;1;1" still has four parts, while three or five parts are refused. Nothing is clamped,
    // hence the 2 and -1. For integers, 2147483648 is one more than int32_t holds and is refused.
    const ReadCase cases[] {
        { "window", "BackColor", "0.5;1;0;0", grey, glm::vec4(1, 0, 0, 0.5f) },
        { "window", "BackColor", "1;1;1", grey, grey },
        { "window", "BackColor", "1;1;1;1;1", grey, grey },
        { "window", "BackColor", "1;;1;1;1", grey, glm::vec4(1) },
        { "window", "BackColor", "1,0;1;1;1", grey, grey },
        { "window", "BackColor", " 1 ;0;0;0", grey, glm::vec4(0, 0, 0, 1) },
        { "window", "BackColor", "1;2;-1;0;", grey, glm::vec4(2, -1, 0, 1) },
        { "topPanel", "EditButtonSpacing", "4.0", int32_t(7), int32_t(7) },
        { "topPanel", "EditButtonSpacing", "+4", int32_t(7), int32_t(4) },
        { "topPanel", "EditButtonSpacing", " -3 ", int32_t(7), int32_t(-3) },
        { "topPanel", "EditButtonSpacing", "2147483648", int32_t(7), int32_t(7) },
        { "topPanel", "EditButtonSpacing", "1,000", int32_t(7), int32_t(7) },
        { "topPanel", "EditButtonFillCenter", "TRUE", false, true },
        { "topPanel", "EditButtonFillCenter", " false ", true, false },
        { "topPanel", "EditButtonFillCenter", "1", false, false },
        { "topPanel", "EditButtonSpriteName", "", std::string("old"), std::string("") },
        { "topPanel", "EditButtonSpriteName", "NULL", std::string("old"), std::string("NULL") },
        { "topPanel", "EditButtonSpriteName", " spaced ", std::string("old"), std::string(" spaced ") },
    };
    // Finds the value that belongs to a section and attribute. It throws on an unknown pair, so a
    // typing error in the case table cannot pass unnoticed.
    auto storeOf = [](const char* section, const char* attribute) {
        for (const auto& row : skinValueRows())
            if (std::string(row.section) == section && std::string(row.attribute) == attribute)
                return row.store;
        throw std::logic_error("no such row");
    };
    for (const ReadCase& c : cases) {
        auto store = storeOf(c.section, c.attribute);
        // The visit picks the pointer's type, and that type picks the alternative to take from
        // before. This bypasses the reader, so the starting value does not depend on the code
        // under test.
        std::visit([&](auto* p) { *p = std::get<std::remove_pointer_t<decltype(p)>>(c.before); }, store);
        SkinDoc().set(c.section, c.attribute, c.text).load();
        EXPECT_EQ(read(store), c.after) << c.section << "." << c.attribute << " = \"" << c.text << "\"";
    }
    EXPECT_TRUE(s.logLines().empty()) << "values that do not parse are skipped silently";
}

// All rows are loaded together with distinct numbers, so an attribute that lands in a neighbour's
// value shows up as a mismatch.
TEST_F(SkinTest, EveryAttributeLandsInItsOwnValue)
{
    DistinctSkin skin;
    skin.doc.load();
    for (const auto& row : skinValueRows())
        EXPECT_EQ(read(row.store), skin.expected.at(row.name)) << row.section << "." << row.attribute;
}

// Puts near misses round the real attribute: a lower-case name, a second section of the same name,
// and a nested element. None of them may reach the store.
TEST_F(SkinTest, NamesAreExactAndOnlyTheFirstSectionOfANameIsRead)
{
    auto doc = SkinDoc().set("topPanel", "backcolor", "1;1;0;0").build();
    pugi::xml_node root = doc->document_element();
    // A second topPanel, and a child and text inside the first, are ignored.
    root.append_child("topPanel").append_attribute("BackColor") = "1;0;1;0";
    root.child("topPanel").append_child("extra").append_attribute("BackColor") = "1;0;0;1";
    root.child("topPanel").append_child(pugi::node_pcdata).set_value("text");
    // The document has no "Name" attribute, so the stored name must stay at the "None" set by the
    // fixture.
    root.append_attribute("name") = "lower case";
    UISkin::loadXml(doc.get());
    EXPECT_EQ(UISkin::topPanelBackColor, glm::vec4(1, 1, 1, 0.5686f));
    EXPECT_EQ(UISkin::lastLoadedSkinName, "None");
    // The same attribute, spelled correctly, does take effect, which shows that the earlier checks
    // did not pass because loading was idle.
    SkinDoc().set("topPanel", "BackColor", "1;1;0;0").load();
    EXPECT_EQ(UISkin::topPanelBackColor, glm::vec4(1, 0, 0, 1));
}

// The section left out is window. The reader asks for the sections in its own fixed order, so
// those it handles after window stay unread wherever they stand in the document.
TEST_F(SkinTest, AMissingSectionStopsTheReadThereAndStillRepaints)
{
    UISkin* top = widget(Type::TOP_PANEL);
    top->object()->addComponent<engine::ui::Image>();
    UISkin* window = widget(Type::WINDOW_BACKGROUND);
    auto* windowImage = window->object()->addComponent<engine::ui::Image>();
    s.step();
    // Gives the image a colour no skin value has. The window section is missing and its stored
    // colour does not change, so a return to that colour can come from the repaint alone.
    windowImage->setColor(glm::vec4(0.1f));

    SkinDoc doc;
    doc.rootAttributes = { { "Name", "Partial" }, { "defaultParticleEnabled", "False" } };
    // macro stands first here and is still not read, which separates the reader's order from the
    // document's.
    doc.sections = { "macro", "topPanel", "templatePanel", "contextMenu", "propertyMenu" };
    doc.set("topPanel", "BackColor", "1;0;1;0")
        .set("templatePanel", "BackColor", "1;0;0;1")
        .set("contextMenu", "BackColor", "1;1;1;0")
        .set("macro", "ButtonAddActionNodeFillCenter", "False");
    doc.load();

    EXPECT_EQ(UISkin::lastLoadedSkinName, "Partial");
    EXPECT_FALSE(UISkin::lastLoadedSkinDefaultParticleEnabled);
    EXPECT_EQ(UISkin::topPanelBackColor, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(UISkin::templatePanelBackColor, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(UISkin::contextMenuBackColor, glm::vec4(0.8392f, 0.8392f, 0.8392f, 1))
        << "after window: not read";
    EXPECT_TRUE(UISkin::macroButtonAddActionNodeFillCenter) << "after window: not read";
    ASSERT_EQ(s.logLines().size(), 1u);
    // A search backwards from position 0 can match just at the start, so a result of 0 means the
    // line begins with this text.
    EXPECT_EQ(s.logLines()[0].rfind("Error while loading skin: ", 0), 0u);
    EXPECT_EQ(top->object()->getComponent<engine::ui::Image>()->color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(windowImage->color(), UISkin::windowBackColor) << "repainted after the failure";
}

// The sections are written in reverse. macro is first in the document and its value must arrive as
// well as that of topPanel, which is last.
TEST_F(SkinTest, SectionsInAnyOrderAreReadInFull)
{
    DistinctSkin skin;
    skin.doc.sections = { "macro", "propertyMenu", "contextMenu", "window", "templatePanel", "topPanel" };
    skin.doc.load();
    EXPECT_EQ(UISkin::macroSetterCheckBoxSpriteName, skin.sprite("macroSetterCheckBoxSpriteName"));
    EXPECT_EQ(UISkin::topPanelBackColor, skin.colour("topPanelBackColor"));
    EXPECT_TRUE(s.logLines().empty());
}

// The second document has all the sections but one attribute. Whatever it does not mention has to
// survive from the first skin, the identity values included.
TEST_F(SkinTest, ALaterSkinOverlaysOnlyWhatItCarries)
{
    SkinDoc a;
    a.rootAttributes = { { "Name", "A" }, { "InternalName", "skinA" } };
    a.set("topPanel", "BackColor", "1;0.5;0.5;0.5").set("window", "BackColor", "1;1;0;0").load();
    SkinDoc().set("window", "BackColor", "1;0;1;0").load();
    EXPECT_EQ(UISkin::topPanelBackColor, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(UISkin::windowBackColor, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(UISkin::lastLoadedSkinName, "A") << "identity stays without root attributes";
    EXPECT_EQ(UISkin::lastLoadedSkinInternalName, "skinA");
}

// Two inputs that hold no skin: a document with a different root and a null pointer. Each adds one
// log line and leaves the whole snapshot unchanged.
TEST_F(SkinTest, NoDocumentOrAnotherRootChangesNothingAndRepaintsInactiveWidgets)
{
    UISkin* hidden = widget(Type::WINDOW_BACKGROUND, "Hidden");
    auto* image = hidden->object()->addComponent<engine::ui::Image>();
    // Switched off before the first step, so the widget has not been painted when the load begins;
    // the repaint must reach it and initialise it.
    hidden->object()->setActive(false);
    s.step();
    const auto before = snapshot();

    auto list = shell::ProjectAssets::current().getResourceXml("SkinInstructions");
    ASSERT_NE(list, nullptr);
    UISkin::loadXml(list.get());
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(s.logLines().size(), 1u);
    EXPECT_EQ(s.logLines()[0].rfind("Error while loading skin: ", 0), 0u);
    EXPECT_EQ(image->color(), UISkin::windowBackColor) << "inactive widgets are repainted";
    EXPECT_TRUE(hidden->initialized);

    UISkin::loadXml(nullptr);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(s.logLines().size(), 2u);
}

// Reading and repainting are separate stages: the new value must be in the store although the
// widget keeps the colour it was given by hand, and one line is logged.
TEST_F(SkinTest, WithoutAMainCanvasTheValuesAreReadAndTheRepaintSkipped)
{
    UISkin* w = widget(Type::WINDOW_BACKGROUND);
    auto* image = w->object()->addComponent<engine::ui::Image>();
    s.step();
    image->setColor(glm::vec4(0.1f));
    // Makes the fake project assets offer no main canvas for the repaint to start from.
    assets.withoutCanvas = true;
    SkinDoc().set("window", "BackColor", "1;1;0;0").load();
    EXPECT_EQ(UISkin::windowBackColor, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(image->color(), glm::vec4(0.1f));
    EXPECT_EQ(s.logLines().size(), 1u);
}

// ---- Painter: a widget of every type, painted with a skin of distinct values ----

TEST_F(SkinTest, EveryTypePaintsEachPartWithItsOwnValue)
{
    // The widgets are built first and the skin is loaded once for all of them. With distinct
    // values, a part painted from the wrong value is caught by name.
    DistinctSkin skin;
    // Registers a sprite under each sprite name in the skin, so that the painter's lookup succeeds
    // and the name on the image tells which value was used.
    for (const auto& [name, value] : skin.expected)
        if (auto* n = std::get_if<std::string>(&value))
            s.engine().assets().add(*n, makeSprite(*n));

    using engine::ui::Image;
    using engine::ui::Text;
    // Holds a check until the skin has been loaded, since the helpers below run while the widgets
    // are still being built.
    struct Check {
        std::function<void()> run;
    };
    std::vector<Check> checks;
    auto image = [&](engine::SceneObject* o) { return o->getComponent<Image>(); };
    // The colour is checked in each call; an empty fill or sprite name skips that part. A failed
    // ASSERT leaves just this lambda, so the checks that follow still run.
    auto expectImage = [&](Image* img, const std::string& where, const std::string& colour,
                           const std::string& fill, const std::string& sprite) {
        ASSERT_NE(img, nullptr) << where;
        EXPECT_EQ(img->color(), skin.colour(colour)) << where << " colour " << colour;
        if (!fill.empty()) {
            EXPECT_EQ(img->fillCenter(), skin.flag(fill)) << where << " fill " << fill;
        }
        if (!sprite.empty()) {
            ASSERT_NE(img->sprite(), nullptr) << where << " sprite " << sprite;
            EXPECT_EQ(img->sprite()->name(), skin.sprite(sprite)) << where << " sprite " << sprite;
        }
    };
    // The horizontal margin applies to left and right and the vertical one to top and bottom. The
    // margins are above 100 and the texts start with an inset of 1, so the margin is the one that
    // shows.
    auto expectText = [&](Text* t, const std::string& where, const std::string& colour, const std::string& h,
                          const std::string& v) {
        EXPECT_EQ(t->color(), skin.colour(colour)) << where << " text colour " << colour;
        if (!h.empty()) {
            EXPECT_EQ(insets(t), glm::vec4(skin.margin(h), skin.margin(h), skin.margin(v), skin.margin(v)))
                << where << " margins " << h;
        }
    };
    auto label = [](int type) { return "type " + std::to_string(type); };

    // The check outlives this call, so the object, type and value names are captured by copy.
    // expectImage lives to the end of the test and can be captured by reference. The other helpers
    // follow the same pattern.
    auto imageColour = [&](Type type, std::string value) {
        auto* o = widget(type)->object();
        o->addComponent<Image>();
        checks.push_back({ [=, &expectImage] { expectImage(image(o), label(int(type)), value, "", ""); } });
    };
    auto textColour = [&](Type type, std::string value) {
        auto* o = widget(type)->object();
        auto* t = o->addComponent<Text>();
        checks.push_back({ [=, &expectText] { expectText(t, label(int(type)), value, "", ""); } });
    };
    // Builds the value names from a prefix, such as "windowButtonOK" + "FillCenter". The top
    // panel's buttons name their colours differently and pass their own suffixes. The object is
    // returned so a caller can add checks to it.
    auto button
        = [&](Type type, std::string p, std::string colour = "Color", std::string textColour = "TextColor") {
              auto* o = widget(type)->object();
              o->addComponent<Image>();
              o->addComponent<engine::ui::Button>();
              Text* t = text(o);
              checks.push_back({ [=, &expectImage, &expectText] {
                  expectImage(image(o), label(int(type)), p + colour, p + "FillCenter", p + "SpriteName");
                  expectText(t, label(int(type)), p + textColour, p + "TextHorizontalMargin",
                      p + "TextVerticalMargin");
              } });
              return o;
          };
    // Two images and two texts: Background and Label are checked against the Inactive values,
    // Checkmark and LabelActive against the Active ones. Both texts share one pair of margins.
    auto switchWidget = [&](Type type, std::string p) {
        auto* o = widget(type)->object();
        auto* back = shell::widgets::shading(s.scene(), "Background", o, glm::vec4(0));
        auto* check = shell::widgets::shading(s.scene(), "Checkmark", o, glm::vec4(0));
        Text* off = text(o, "Label");
        Text* on = text(o, "LabelActive");
        checks.push_back({ [=, &expectImage, &expectText] {
            expectImage(image(back), label(int(type)) + " Background", p + "InactiveColor",
                p + "InactiveFillCenter", p + "InactiveSpriteName");
            expectImage(image(check), label(int(type)) + " Checkmark", p + "ActiveColor",
                p + "ActiveFillCenter", p + "ActiveSpriteName");
            expectText(off, label(int(type)) + " Label", p + "InactiveTextColor", p + "TextHorizontalMargin",
                p + "TextVerticalMargin");
            expectText(on, label(int(type)) + " LabelActive", p + "ActiveTextColor",
                p + "TextHorizontalMargin", p + "TextVerticalMargin");
        } });
    };
    // Covers two looks of a toggle. A check box has a box and a check mark with their own colours
    // and sprites; a toggle button has inactive and active images with fill flags too. The text is
    // checked alike in both.
    auto toggleWidget = [&](Type type, std::string p, bool checkBox, std::string boxColour = "") {
        auto* o = widget(type)->object();
        auto* box = o->addComponent<Image>();
        auto* toggle = o->addComponent<engine::ui::Toggle>();
        // Box and check mark are linked to the toggle as its target graphic and its graphic, the
        // roles in which they are checked below.
        toggle->setTargetGraphic(box);
        auto* check = shell::widgets::shading(s.scene(), "Checkmark", o, glm::vec4(0));
        toggle->setGraphic(image(check));
        Text* t = text(o, "Label");
        checks.push_back({ [=, &expectImage, &expectText] {
            const std::string l = label(int(type));
            if (checkBox) {
                expectImage(
                    box, l + " box", boxColour.empty() ? p + "Color" : boxColour, "", p + "SpriteName");
                expectImage(
                    image(check), l + " checkmark", p + "CheckmarkColor", "", p + "CheckmarkSpriteName");
            } else {
                expectImage(box, l + " target", p + "InactiveColor", p + "InactiveFillCenter",
                    p + "InactiveSpriteName");
                expectImage(image(check), l + " checkmark", p + "ActiveColor", p + "ActiveFillCenter",
                    p + "ActiveSpriteName");
            }
            expectText(t, l, p + "TextColor", p + "TextHorizontalMargin", p + "TextVerticalMargin");
        } });
    };
    // The value and the placeholder have separate colours but share the margins. No fill flag is
    // expected for the field's image.
    auto inputWidget = [&](Type type, std::string p) {
        auto* o = widget(type)->object();
        auto* field = o->addComponent<engine::ui::InputField>();
        o->addComponent<Image>();
        Text* value = text(o, "Text");
        Text* placeholder = text(o, "Placeholder");
        field->setTextComponent(value);
        field->setPlaceholder(placeholder);
        checks.push_back({ [=, &expectImage, &expectText] {
            expectImage(image(o), label(int(type)), p + "Color", "", p + "SpriteName");
            expectText(value, label(int(type)) + " text", p + "TextColor", p + "TextHorizontalMargin",
                p + "TextVerticalMargin");
            expectText(placeholder, label(int(type)) + " placeholder", p + "PlaceholderTextColor",
                p + "TextHorizontalMargin", p + "TextVerticalMargin");
        } });
    };
    // Uses the shell's own slider, so the skin component is added here and not by widget. Fill and
    // handle are reached through the slider's rects, the background through its child's name.
    auto sliderWidget = [&](Type type, std::string p) {
        auto* slider = shell::widgets::slider(s.scene(), "Slider", &s.canvas());
        auto* o = slider->object();
        o->addComponent<UISkin>()->type = type;
        checks.push_back({ [=, &expectImage] {
            expectImage(image(o->findChild("Background")), label(int(type)) + " back", p + "BackColor", "",
                p + "BackSpriteName");
            expectImage(image(slider->fillRect()->object()), label(int(type)) + " fill", p + "FillColor", "",
                p + "FillSpriteName");
            expectImage(image(slider->handleRect()->object()), label(int(type)) + " handle",
                p + "HandleColor", "", p + "HandleSpriteName");
        } });
    };

    imageColour(Type::TOP_PANEL, "topPanelBackColor");
    {
        // This type paints no image but a row's layout: the gap between the buttons and the
        // padding above and below them.
        auto* o = widget(Type::TOP_PANEL_SCREEN)->object();
        auto* group = o->addComponent<engine::ui::HorizontalLayoutGroup>();
        checks.push_back({ [=, &skin] {
            EXPECT_EQ(group->spacing(), skin.margin("topPanelScreenButtonSpacing"));
            EXPECT_EQ(group->padding().top, skin.margin("topPanelScreenButtonSpacingTop"));
            EXPECT_EQ(group->padding().bottom, skin.margin("topPanelScreenButtonSpacingBottom"));
        } });
    }
    button(Type::TOP_PANEL_SCREEN_BUTTON, "topPanelScreenButton", "BackColor", "BackTextColor");
    {
        // Besides the usual button parts, this type moves its own rectangle. The side spacing
        // serves left and right, with separate values for bottom and top; the upper offsets are
        // negated because they point inwards.
        auto* o = button(Type::TOP_PANEL_EDIT_BUTTON, "topPanelEditButton", "BackColor", "BackTextColor");
        checks.push_back({ [=, &skin] {
            auto* rt = o->rectTransform();
            EXPECT_EQ(rt->offsetMin(),
                glm::vec2(skin.margin("topPanelEditButtonSpacing"),
                    skin.margin("topPanelEditButtonSpacingBottom")));
            EXPECT_EQ(rt->offsetMax(),
                -glm::vec2(
                    skin.margin("topPanelEditButtonSpacing"), skin.margin("topPanelEditButtonSpacingTop")));
        } });
    }
    imageColour(Type::TEMPLATE_PANEL, "templatePanelBackColor");
    button(Type::TEMPLATE_PANEL_BUTTON, "templatePanelButton");
    imageColour(Type::TEMPLATE_PANEL_SCROLL, "templatePanelScrollColor");
    button(Type::TEMPLATE_PANEL_BUTTON_CONTROL_TYPE, "templatePanelButtonControlType");
    switchWidget(Type::TEMPLATE_PANEL_BUTTON_TEMPLATE_SWITCH, "templatePanelButtonTemplateSwitch");
    switchWidget(Type::TEMPLATE_PANEL_BUTTON_ASSIGNMENT_SWITCH, "templatePanelButtonAssignmentSwitch");
    imageColour(Type::WINDOW_BACKGROUND, "windowBackColor");
    imageColour(Type::WINDOW_TITLE_BACKGROUND, "windowTitleColor");
    textColour(Type::WINDOW_TITLE_TEXT, "windowTitleTextColor");
    button(Type::WINDOW_BUTTON_OK, "windowButtonOK");
    button(Type::WINDOW_BUTTON_CANCEL, "windowButtonCancel");
    button(Type::WINDOW_BUTTON_OTHER, "windowButtonOther");
    toggleWidget(Type::WINDOW_TOGGLE_BUTTON, "windowToggleButton", false);
    toggleWidget(Type::WINDOW_CHECK_BOX, "windowCheckBox", true);
    inputWidget(Type::WINDOW_INPUT_FIELD, "windowInputField");
    sliderWidget(Type::WINDOW_SLIDER, "windowSlider");
    imageColour(Type::CONTEXT_MENU, "contextMenuBackColor");
    button(Type::CONTEXT_MENU_BUTTON, "contextMenuButton");
    toggleWidget(Type::CONTEXT_MENU_TOGGLE_BUTTON, "contextMenuToggleButton", false);
    imageColour(Type::PROPERTY_MENU, "propertyMenuBackColor");
    button(Type::PROPERTY_MENU_BUTTON, "propertyMenuButton");
    toggleWidget(Type::PROPERTY_MENU_TOGGLE_BUTTON, "propertyMenuToggleButton", false);
    toggleWidget(Type::PROPERTY_MENU_CHECK_BOX, "propertyMenuCheckBox", true);
    inputWidget(Type::PROPERTY_MENU_INPUT_FIELD, "propertyMenuInputField");
    sliderWidget(Type::PROPERTY_MENU_SLIDER, "propertyMenuSlider");
    textColour(Type::PROPERTY_MENU_TEXT, "propertyMenuTextColor");
    textColour(Type::WINDOW_TEXT, "windowTextColor");
    {
        // The inner image takes the same colour as the outer one; fill and sprite are checked on
        // the outer one alone.
        auto* o = widget(Type::WINDOW_SCROLL_RECTANGLE)->object();
        o->addComponent<Image>();
        auto* inner = shell::widgets::shading(s.scene(), "Image", o, glm::vec4(0));
        checks.push_back({ [=, &expectImage] {
            expectImage(image(o), "type 32", "windowScrollRectangleColor", "windowScrollRectangleFillCenter",
                "windowScrollRectangleSpriteName");
            expectImage(image(inner), "type 32 Image", "windowScrollRectangleColor", "", "");
        } });
    }
    {
        // The bar uses the Background values and the handle, found through the Scrollbar
        // component, the Foreground ones.
        auto* o = widget(Type::WINDOW_SCROLL_BAR)->object();
        o->addComponent<Image>();
        auto* handle = shell::widgets::shading(s.scene(), "Handle", o, glm::vec4(0));
        o->addComponent<engine::ui::Scrollbar>()->setHandleRect(handle->rectTransform());
        checks.push_back({ [=, &expectImage] {
            expectImage(image(o), "type 33", "windowScrollBarBackgroundColor",
                "windowScrollBarBackgroundFillCenter", "windowScrollBarBackgroundSpriteName");
            expectImage(image(handle), "type 33 handle", "windowScrollBarForegroundColor",
                "windowScrollBarForegroundFillCenter", "windowScrollBarForegroundSpriteName");
        } });
    }
    // Two types with the same shape of check, so they share a loop; the strings are the prefixes
    // of their value names.
    for (auto [type, p] : { std::pair { Type::MACRO_PANEL_ACTION_BACKGROUND, "macroPanelActionBackground" },
             std::pair { Type::MACRO_PANEL_AXIS_ZONE_BACKGROUND, "macroPanelActionAxisZoneBackground" } }) {
        auto* o = widget(type)->object();
        o->addComponent<Image>();
        // p is a character pointer, so it becomes a std::string before suffixes can be joined to
        // it with +.
        std::string prefix = p;
        checks.push_back({ [=, &expectImage] {
            expectImage(image(o), label(int(type)), prefix + "Color", "", prefix + "SpriteName");
        } });
    }
    button(Type::MACRO_BUTTON_ADD_ACTION_NODE, "macroButtonAddActionNode");
    toggleWidget(Type::MACRO_SETTER_CHECK_BOX, "macroSetterCheckBox", true);
    imageColour(Type::PROPERTY_MENU_TOGGLE_GROUP_TRIANGLE_RIGHT, "propertyMenuToggleGroupTriangleRightColor");
    imageColour(Type::PROPERTY_MENU_TOGGLE_GROUP_TRIANGLE_DOWN, "propertyMenuToggleGroupTriangleDownColor");
    button(Type::WINDOW_BUTTON_ON_SCROLL_RECTANGLE, "windowButtonOnScrollRectangle");
    // The box colour's name does not follow the prefix, so it is passed in full.
    toggleWidget(Type::WINDOW_CHECK_BOX_ON_SCROLL_RECTANGLE, "windowCheckBoxOnScrollRectangle", true,
        "windowCheckOnScrollRectangleBoxColor");
    textColour(Type::TEMPLATE_PANEL_TEXT, "templatePanelTextColor");
    imageColour(Type::WINDOW_TOGGLE_GROUP_TRIANGLE_RIGHT, "windowToggleGroupTriangleRightColor");
    imageColour(Type::WINDOW_TOGGLE_GROUP_TRIANGLE_DOWN, "windowToggleGroupTriangleDownColor");

    // Lets the widgets start up and record their insets under the default skin; the load then
    // repaints them all.
    s.step();
    skin.doc.load();
    for (auto& check : checks)
        check.run();
    // An empty log also shows that none of the widgets lacked a part or had an unknown type.
    EXPECT_TRUE(s.logLines().empty()) << s.logLines().front();
}

// ---- Painter edge cases ----

TEST_F(SkinTest, MarginsWidenTheInsetsRecordedAtTheFirstPaintAndNeverNarrowThem)
{
    // Starts with an inset of 4 on every side, between the two margins loaded below.
    UISkin* b = widget(Type::WINDOW_BUTTON_OK);
    b->object()->addComponent<engine::ui::Image>();
    engine::ui::Text* label = text(b->object(), "Text", 4);
    UISkin* t = widget(Type::WINDOW_TITLE_TEXT);
    t->object()->addComponent<engine::ui::Text>();
    engine::ui::Text* lopsided = text(widget(Type::WINDOW_BUTTON_CANCEL)->object());
    // The text helper needs the button first, so the image is added through the text's parent.
    lopsided->object()->parent()->addComponent<engine::ui::Image>();
    // Different insets at the bottom (3) and top (8), to show that the sides are recorded
    // separately.
    lopsided->object()->rectTransform()->setOffsetMin({ 0, 3 });
    lopsided->object()->rectTransform()->setOffsetMax({ 0, -8 });
    s.step();

    SkinDoc()
        .set("window", "ButtonOKTextHorizontalMargin", "10")
        .set("window", "ButtonOKTextVerticalMargin", "2")
        .load();
    // The larger of inset and margin wins: 10 over 4 at the sides, 4 over 2 at the top and bottom.
    EXPECT_EQ(insets(label), glm::vec4(10, 10, 4, 4));
    SkinDoc()
        .set("window", "ButtonOKTextHorizontalMargin", "0")
        .set("window", "ButtonOKTextVerticalMargin", "0")
        .load();
    // The sides return from 10 to 4, so the result is worked out from the recorded insets and not
    // from what the last paint left behind.
    EXPECT_EQ(insets(label), glm::vec4(4, 4, 4, 4));
    EXPECT_EQ(insets(lopsided), glm::vec4(0, 0, 8, 3))
        << "vertical margin 0 keeps 3 at the bottom and 8 at the top";
}

// Puts sprites of different names behind the same key in the registry and the engine's catalogue,
// so the sprite shown tells which place answered.
TEST_F(SkinTest, SpriteLookupOrderAndNull)
{
    s.engine().assets().add("builtIn", makeSprite("builtIn"));
    auto registered = std::make_shared<networkLayer::resource>();
    registered->sprite = makeSprite("registered");
    assets.resources["builtIn"] = registered;
    // "UISprite" is the name tried when the skin's own name is found nowhere.
    auto fallback = std::make_shared<networkLayer::resource>();
    fallback->sprite = makeSprite("fallback");
    assets.resources["UISprite"] = fallback;
    auto spriteless = std::make_shared<networkLayer::resource>();
    assets.resources["spriteless"] = spriteless;
    s.engine().assets().add("spriteless", makeSprite("builtInSpriteless"));

    UISkin* w = widget(Type::MACRO_PANEL_ACTION_BACKGROUND);
    auto* image = w->object()->addComponent<engine::ui::Image>();
    s.step();
    const struct {
        const char* name;
        const char* shown;
    } cases[] {
        { "builtIn", "registered" }, // the registry comes first
        { "spriteless", "builtInSpriteless" }, // a registered resource without a sprite does not count
        { "unknown", "fallback" }, // then the fallback name in the registry
        { "NULL", nullptr },
    };
    for (const auto& c : cases) {
        // Each load repaints the same image, so a case starts from the sprite the previous one
        // left.
        SkinDoc().set("macro", "PanelActionBackgroundSpriteName", c.name).load();
        if (c.shown) {
            EXPECT_EQ(image->sprite() ? image->sprite()->name() : "none", c.shown) << c.name;
        } else {
            EXPECT_EQ(image->sprite(), nullptr) << c.name;
        }
    }
    // The last case cleared the image, so it gets a sprite of its own; otherwise keeping it could
    // not be told from showing nothing.
    assets.resources.erase("UISprite");
    image->setSprite(makeSprite("own"));
    SkinDoc().set("macro", "PanelActionBackgroundSpriteName", "unknown").load();
    EXPECT_EQ(image->sprite()->name(), "own") << "an unknown name with an unknown fallback keeps the sprite";
}

// The three flags cover colour, sprite and fill centre. Margins have no flag here, so the text
// inset grows from 0 to 6 even with all of them off.
TEST_F(SkinTest, FlagsOffKeepTheirAspectWhileMarginsStillPaint)
{
    s.engine().assets().add("skinSprite", makeSprite("skinSprite"));
    UISkin* b = widget(Type::TOP_PANEL_SCREEN_BUTTON);
    auto* image = b->object()->addComponent<engine::ui::Image>();
    engine::ui::Text* label = text(b->object(), "Text", 0);
    // Cleared before the first step, so that not even the first paint touches the look set by
    // hand.
    b->updateColor = b->updateSkin = b->updateFillCenter = false;
    image->setColor({ 0.1f, 0.2f, 0.3f, 1 });
    image->setFillCenter(true);
    image->setSprite(makeSprite("custom"));
    s.step();
    SkinDoc()
        .set("topPanel", "ScreenButtonBackColor", "1;1;0;0")
        .set("topPanel", "ScreenButtonFillCenter", "False")
        .set("topPanel", "ScreenButtonSpriteName", "skinSprite")
        .set("topPanel", "ScreenButtonTextHorizontalMargin", "6")
        .load();
    EXPECT_EQ(image->color(), glm::vec4(0.1f, 0.2f, 0.3f, 1));
    EXPECT_TRUE(image->fillCenter());
    EXPECT_EQ(image->sprite()->name(), "custom");
    EXPECT_EQ(insets(label).x, 6);

    b->updateColor = b->updateSkin = b->updateFillCenter = true;
    // A document with another root leaves the values alone but still repaints, so the widget must
    // pick up what the earlier load stored.
    pugi::xml_document list;
    list.load_string("<SkinInstructions/>");
    UISkin::loadXml(&list);
    EXPECT_EQ(image->color(), glm::vec4(1, 0, 0, 1)) << "given back to the skin";
    EXPECT_FALSE(image->fillCenter());
    EXPECT_EQ(image->sprite()->name(), "skinSprite");
}

// The parent window is off, so the button gets no first paint at the step. The repaint has to
// record the inset of 5 before it applies the margin of 2, and the larger 5 stays.
TEST_F(SkinTest, AnInactiveWindowRecordsItsInsetsAtTheRepaint)
{
    engine::SceneObject* window = s.scene().createUiObject("Window", &s.canvas());
    window->setActive(false);
    UISkin* b = widget(Type::WINDOW_BUTTON_OTHER, "Button", window);
    b->object()->addComponent<engine::ui::Image>();
    engine::ui::Text* label = text(b->object(), "Text", 5);
    s.step();
    EXPECT_FALSE(b->initialized);
    SkinDoc().set("window", "ButtonOtherTextHorizontalMargin", "2").load();
    EXPECT_TRUE(b->initialized);
    EXPECT_EQ(b->startTextLeftSpacing, 5);
    EXPECT_EQ(insets(label), glm::vec4(5));
}

// Sets up three widgets the painter should report, with colours that no skin value uses, so that
// an unpainted part can be recognised.
TEST_F(SkinTest, ButtonTextCountsAndUnknownTypeAreLogged)
{
    UISkin* none = widget(Type::WINDOW_BUTTON_OK, "NoText");
    auto* noneImage = none->object()->addComponent<engine::ui::Image>();
    UISkin* two = widget(Type::WINDOW_BUTTON_OK, "TwoTexts");
    auto* twoImage = two->object()->addComponent<engine::ui::Image>();
    engine::ui::Text* first = text(two->object(), "First");
    engine::ui::Text* second = text(two->object(), "Second");
    first->setColor(glm::vec4(0.7f));
    second->setColor(glm::vec4(0.3f));
    // The cast makes a type the painter has no case for; such a widget is logged and left as it
    // was.
    UISkin* unknown = widget(static_cast<Type>(31), "Unknown");
    auto* unknownImage = unknown->object()->addComponent<engine::ui::Image>();
    noneImage->setColor(glm::vec4(0.2f));
    unknownImage->setColor(glm::vec4(0.2f));
    s.step();
    EXPECT_TRUE(s.logged("No text!"));
    EXPECT_TRUE(s.logged("More than one text!"));
    EXPECT_TRUE(s.logged("SkinUI: unknown skinType!"));
    EXPECT_EQ(noneImage->color(), glm::vec4(0.2f)) << "a button without text keeps its look";
    EXPECT_EQ(unknownImage->color(), glm::vec4(0.2f));
    // With two texts the button is logged but still painted, unlike the button with none.
    EXPECT_EQ(twoImage->color(), UISkin::windowButtonOKColor);
    EXPECT_EQ(first->color(), UISkin::windowButtonOKTextColor);
    EXPECT_EQ(second->color(), glm::vec4(0.3f)) << "only the first text is painted";
}

// The three broken widgets have no slider, toggle or layout group and are made before the good
// one, so a painter that gave up at the first failure would not reach it.
TEST_F(SkinTest, AWidgetLackingAPartIsLoggedAndTheNextOneIsStillPainted)
{
    widget(Type::WINDOW_SLIDER, "BrokenSlider");
    widget(Type::WINDOW_CHECK_BOX, "BrokenCheckBox");
    widget(Type::TOP_PANEL_SCREEN, "BrokenRow");
    UISkin* good = widget(Type::WINDOW_BACKGROUND, "Good");
    auto* image = good->object()->addComponent<engine::ui::Image>();
    image->setColor(glm::vec4(0.2f));
    s.step();
    EXPECT_EQ(image->color(), UISkin::windowBackColor);
    // The log must name the widget in quotes, so that it can be found in a scene with many.
    for (const char* name : { "BrokenSlider", "BrokenCheckBox", "BrokenRow" })
        EXPECT_TRUE(s.logged(std::string("\"") + name + "\" of type")) << name;
}

// ---- Built-in skins ----

TEST_F(SkinTest, BuiltInSkinsLoadCleanlyAndFixTheWholeLook)
{
    // The sprites have to be loaded before the skins, whose sprite names are looked up below.
    shell::loadBuiltInSprites(s.engine().assets());
    shell::ProjectAssets& lookups = shell::ProjectAssets::current();
    auto list = lookups.getResourceXml("SkinInstructions");
    ASSERT_NE(list, nullptr);
    const std::string names = list->document_element().attribute("AvailableSkinFiles").value();
    std::vector<std::string> skins;
    // Drops empty pieces, so a trailing semicolon adds no skin. The order has to match skinNames
    // as well, since the vectors are compared whole.
    for (auto piece : documents::splitDropEmpty(names, ';'))
        skins.emplace_back(piece);
    EXPECT_EQ(skins, shell::SkinSpriteHolder::skinNames());

    std::map<std::string, std::vector<Value>> alone;
    for (const std::string& name : skins) {
        // Starts from the defaults, so that nothing of the previous skin can hide a value this one
        // lacks.
        resetStore();
        auto doc = lookups.getResourceXml(name);
        ASSERT_NE(doc, nullptr) << name;
        UISkin::loadXml(doc.get());
        EXPECT_TRUE(s.logLines().empty()) << name << ": " << s.logLines().front();
        EXPECT_EQ(UISkin::lastLoadedSkinInternalName, name);
        for (const auto& row : skinValueRows())
            if (row.family == Family::Text) {
                const std::string& sprite = *std::get<std::string*>(row.store);
                // "NULL" is a skin's way of asking for no sprite, so there is nothing to find.
                if (sprite != "NULL") {
                    EXPECT_NE(lookups.spriteSelector(sprite), nullptr)
                        << name << " " << row.name << " " << sprite;
                }
            }
        // The store after this skin alone on top of the defaults, the reference for the pairs
        // below.
        alone[name] = snapshot();
    }
    // Tries each ordered pair, a skin after itself included. A load overlays, so the result equals
    // the second skin alone just when that skin writes whatever the first one changed.
    for (const std::string& first : skins)
        for (const std::string& second : skins) {
            UISkin::loadXml(lookups.getResourceXml(first).get());
            UISkin::loadXml(lookups.getResourceXml(second).get());
            EXPECT_EQ(snapshot(), alone[second]) << first << " then " << second;
        }
}

// Guards the built-in skin and the table of defaults against drifting apart: apart from the listed
// exceptions, a changed default must be changed in the skin as well.
TEST_F(SkinTest, WhiteFlatSkinIsTheDefaultsWrittenOut)
{
    // The fixture has just reset the store, so this is the default state.
    const auto before = snapshot();
    UISkin::loadXml(shell::ProjectAssets::current().getResourceXml("whiteFlatSkin").get());
    auto after = snapshot();
    EXPECT_EQ(UISkin::lastLoadedSkinInternalName, "whiteFlatSkin");
    EXPECT_NE(UISkin::lastLoadedSkinName, "None");
    // Everything but the four identity values stays, and the top bar's buttons, whose
    // sprite the skin shows whole rather than as a frame round an empty box.
    after.resize(after.size() - 4);
    std::vector<Value> values(before.begin(), before.end() - 4);
    const auto& rows = skinValueRows();
    // snapshot writes the table's rows first, so once the identity values are cut off, index i
    // means the same row in both lists.
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string_view name = rows[i].name;
        if (name == "topPanelScreenButtonFillCenter" || name == "topPanelEditButtonFillCenter") {
            EXPECT_EQ(after[i], Value(true)) << name;
            // Having been checked, the exception is replaced by the default, so the final
            // comparison can cover the whole list at once.
            after[i] = values[i];
        }
    }
    EXPECT_EQ(after, values);
}

} // namespace
