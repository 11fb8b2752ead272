// The 16 built-in base control templates: the committed files are our writer's output, and
// they file into the palette and come back from live controls unchanged.
#include "documents/base/XmlHelpers.h"
#include "engine/ui/Text.h"
#include "project/controlTypeTable.h"
#include "project/templateGlobalManager.h"
#include "tests/support/ProjectScene.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using networkLayer::ctrlType;
using Color = documents::Color;

// The name does three jobs: it is the record's own name, the resource name the palette is asked
// for and the stem of the asset file, so renaming a row means renaming its file as well.
struct Base {
    const char* name;
    ctrlType type;
    const char* label;
};

// The demo palette, one entry per kind of control.
const Base kBases[] { { "AcceleroBase", ctrlType::ACCELERO, "Tilt" },
    { "buttonBase", ctrlType::BUTTON, "Button" }, { "gaugeBase", ctrlType::GAUGE, "Gauge" },
    { "imageBase", ctrlType::IMAGE, "Image" }, { "mousePadBase", ctrlType::MOUSE_PAD, "Mouse" },
    { "multiAxisBase", ctrlType::MULTI_AXIS_SLIDER, "3 axis" },
    { "multiSwitchBase", ctrlType::MULTI_SWITCH_RENDERER, "Switch" },
    { "multiSwitchPositionBase", ctrlType::MULTI_SWITCH_POSITION, "Position" },
    { "Pad8Base", ctrlType::PAD8, "Pad" }, { "panelBase", ctrlType::PANEL, "Panel" },
    { "POVBase", ctrlType::POV, "POV" }, { "safetyButtonBase", ctrlType::SAFETY_BUTTON, "Safety" },
    { "slider2DBase", ctrlType::SLIDER_2D, "2D" }, { "sliderBase", ctrlType::SLIDER_1D, "Slider" },
    { "textBase", ctrlType::TEXT, "Text" }, { "toggleButtonBase", ctrlType::TOGGLE_BUTTON, "Toggle" } };

// What each base template holds: a readable control in the middle of screen 1.
networkLayer::templateCtrl baseRecord(const Base& b)
{
    // The fields not set below keep a new record's values. The rotation is one of them, and the
    // second test relies on it when it compares the filed record with an identity quaternion.
    networkLayer::templateCtrl r;
    r.name = b.name;
    r.description = b.label;
    r.type = b.type;
    r.text = b.label;
    // The two corners span 0.15 of the parent each way (0.55 - 0.4). The minimum has to stay below
    // the maximum on both axes, or the control would have no area.
    r.anchMin = { 0.4f, 0.4f };
    r.anchMax = { 0.55f, 0.55f };
    r.fontName = "Arial";
    r.toggleActiveFontName = "Arial";
    // A fixed size keeps the label inside the picture's frame, clear of its marks.
    r.fontSize = 16;
    r.autoresize = false;
    r.fontColor = Color::black();
    r.backgroundColor = Color::white();
    r.foregroundColor = { 0.3f, 0.5f, 0.8f, 1 };
    // A toggle's on colour is its background's pressed tint.
    r.activeColor = b.type == ctrlType::TOGGLE_BUTTON ? templateGlobalManager::pressedColor(r.backgroundColor)
                                                      : Color { 0.9f, 0.6f, 0.1f, 1 };
    // Three shared tints serve as ground, filled part and handle. The colours of every kind are
    // set whatever the type is, so a new row in kBases needs no colour of its own here.
    const Color track { 0.85f, 0.85f, 0.85f, 1 }, fill { 0.3f, 0.5f, 0.8f, 1 },
        handle { 0.2f, 0.2f, 0.2f, 1 };
    r.handleColor = handle;
    r.povInner = handle;
    r.povMiddle = fill;
    r.povOuter = track;
    r.AcceleroXBackground = r.AcceleroZBackground = track;
    r.AcceleroXFill = r.AcceleroZFill = fill;
    r.AcceleroXHandle = r.AcceleroZHandle = handle;
    r.multiAxis1 = r.multiAxis2 = r.multiAxis3 = track;
    r.multiAxis1Fill = r.multiAxis2Fill = r.multiAxis3Fill = fill;
    r.multiAxisZero1 = r.multiAxisZero2 = r.multiAxisZero3 = handle;
    r.safetyButtonHandleColor = handle;
    r.safetyButtonLockedColor = { 0.9f, 0.3f, 0.25f, 1 };
    r.safetyButtonUnlockedColor = { 0.2f, 0.7f, 0.3f, 1 };
    r.mouseScrollBarColor = track;
    r.mouseLeftButtonColor = r.mouseMiddleButtonColor = r.mouseRightButtonColor = r.mouseX1ButtonColor
        = r.mouseX2ButtonColor = track;
    r.mouseLeftButtonTextColor = r.mouseMiddleButtonTextColor = r.mouseRightButtonTextColor
        = r.mouseX1ButtonTextColor = r.mouseX2ButtonTextColor = Color::black();
    r.mouseButtonLeftText = "L";
    r.mouseButtonMiddleText = "M";
    r.mouseButtonRightText = "R";
    r.mouseButtonX1Text = "X1";
    r.mouseButtonX2Text = "X2";
    r.screen = 1;
    // Each control's own picture from the sprite generator, so that it reads as that control
    // in the palette and on a screen.
    using networkLayer::texturetype;
    // The flag passed as false is the slot's preserve-aspect setting, so the picture stretches
    // with the control. Writing through the index means a second call for the same slot would
    // replace the first.
    auto picture = [&r](texturetype part, const char* sprite) {
        r.textures[part] = networkLayer::textureData(std::string(sprite), false);
    };
    // The tilt control, the mouse pad, the switch and the switch position take the default branch
    // and carry no texture entries.
    switch (b.type) {
    case ctrlType::BUTTON:
        picture(texturetype::BACKGROUND, "templateFace");
        break;
    case ctrlType::TOGGLE_BUTTON:
        picture(texturetype::BACKGROUND, "templateToggle");
        break;
    case ctrlType::SAFETY_BUTTON:
        picture(texturetype::BACKGROUND, "templateFace");
        picture(texturetype::FOREGROUND, "templateSafety");
        break;
    case ctrlType::POV:
        picture(texturetype::BACKGROUND, "templateHatRing");
        picture(texturetype::MIDDLEGROUND, "templateHatMiddle");
        picture(texturetype::FOREGROUND, "circle");
        break;
    case ctrlType::SLIDER_2D:
        // The field is the pad itself; the handle moves over it.
        picture(texturetype::BACKGROUND, "templateField");
        picture(texturetype::FOREGROUND, "templateField");
        // This replaces the foreground set for the other types above, so it has to come after that
        // assignment. The paler blue tints the same field sprite that serves as the ground.
        r.foregroundColor = { 0.8f, 0.88f, 1, 1 };
        break;
    case ctrlType::SLIDER_1D:
        picture(texturetype::BACKGROUND, "templateTrack");
        break;
    case ctrlType::MULTI_AXIS_SLIDER:
        picture(texturetype::BACKGROUND, "templateFace");
        break;
    case ctrlType::PAD8:
        picture(texturetype::BACKGROUND, "templatePad8");
        picture(texturetype::MIDDLEGROUND, "templateHatMiddle");
        break;
    case ctrlType::GAUGE:
        picture(texturetype::BACKGROUND, "templateGauge");
        break;
    case ctrlType::IMAGE:
        picture(texturetype::BACKGROUND, "templatePicture");
        break;
    case ctrlType::PANEL:
        picture(texturetype::BACKGROUND, "templatePanel");
        break;
    case ctrlType::TEXT:
        picture(texturetype::BACKGROUND, "templateTextGround");
        break;
    default:
        break;
    }
    return r;
}

// Both the writing and the reading side go through this path, so a regenerated file is the very
// one that is compared.
std::string assetPath(const Base& b)
{
    return std::string(TARVIC_ASSETS_DIR) + "/templates/" + b.name + ".xml";
}

std::string readFile(const std::string& path)
{
    // Binary mode keeps line endings as they are on disk, which a byte comparison needs. A file
    // that cannot be opened gives an empty string, so the caller reports a mismatch under the
    // template's name.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(PaletteBaseTemplates, TheCommittedFilesAreWhatOurWriterWrites)
{
    // TARVIC_WRITE_BASE_TEMPLATES=1 writes them again after a change here.
    const bool write = std::getenv("TARVIC_WRITE_BASE_TEMPLATES") != nullptr;
    for (const Base& b : kBases) {
        const std::string written = documents::saveRaw(*baseRecord(b).ToXml());
        // The variable's presence is what counts, so a value of 0 writes too. The stream is a
        // temporary that closes at the end of its statement, which means the comparison below
        // already reads the finished file.
        if (write)
            std::ofstream(assetPath(b), std::ios::binary) << written;
        EXPECT_EQ(readFile(assetPath(b)), written) << b.name;
    }
}

TEST(PaletteBaseTemplates, FileIntoTheirPanelsAndComeBackFromLiveControls)
{
    uitest::ProjectScene s;
    templateGlobalManager& m = s.manager();
    s.load(uitest::projectOf({}));
    for (const Base& b : kBases) {
        auto document = m.getResourceXml(b.name);
        ASSERT_NE(document, nullptr) << b.name << " is a built-in asset";
        std::shared_ptr<networkLayer::templateCtrl> record
            = networkLayer::templateCtrl::FromXml(document.get());
        ASSERT_NE(record, nullptr) << b.name;
        EXPECT_EQ(record->type, b.type);
        EXPECT_EQ(record->rotation, documents::Quaternion {});
        const std::size_t before = m.templateControlList.size();
        m.addCtrlTemplate(record, nullptr);
        // Types the factory does not build yet file nothing; the rest must file and read back.
        if (!project::controlTypeTable::find(b.type)) {
            EXPECT_EQ(m.templateControlList.size(), before) << b.name;
            continue;
        }
        // This one is an assertion because back() is taken right after it: without a new entry
        // that would be the previous template's, or undefined on an empty list.
        ASSERT_EQ(m.templateControlList.size(), before + 1) << b.name << " is shown in the palette";
        engine::SceneObject* entry = m.templateControlList.back().GO.get();
        EXPECT_EQ(entry->parent(), m.templatePanelOf(b.type)->get()) << b.name;

        // Placed live, getDataOf gives the look and settings back.
        auto copy = std::shared_ptr<networkLayer::templateCtrl>(
            networkLayer::templateCtrl::FromXml(document.get()));
        // The loop leaves earlier controls registered, so each copy takes a fresh number before it
        // is registered.
        copy->ID = static_cast<std::int32_t>(m.nextControlID());
        // The order matters: the object is created, given its parent, registered and then loaded.
        // The read back starts from getFullControlData, which finds the entry by its object, so
        // registering has to happen before it.
        engine::SceneObject* live = m.createControl(copy, false);
        ASSERT_NE(live, nullptr);
        ASSERT_TRUE(m.setParent(live, *copy));
        m.registerControl(live, copy);
        m.loadControl(live, *copy);
        // The read back collects action block numbers here. The parameter is required, but this
        // test has no interest in the contents.
        std::vector<std::int32_t> blocks;
        auto back = m.getDataOfControl(*m.getFullControlData(live), blocks);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->type, copy->type) << b.name;
        EXPECT_EQ(back->anchMin, copy->anchMin) << b.name;
        EXPECT_EQ(back->anchMax, copy->anchMax) << b.name;
        EXPECT_EQ(back->rotation, copy->rotation) << b.name;
        // Each colour the type keeps comes back as filed (a type that keeps none writes none).
        const auto kept = [&](const networkLayer::templateCtrl& r) {
            // Comparing the written text covers each attribute the type writes, without a field
            // list to maintain here. The attributes cut out below differ between a filed record
            // and a live control for reasons other than its look.
            std::string x = documents::saveRaw(*r.ToXml());
            for (const char* dropped : { "name", "description", "text", "childPos", "templateRatio", "ID" }) {
                // The leading space and the equals sign make the match a whole attribute name, so
                // "ID" does not hit the end of a longer one. For ID="7" with its space, the key
                // has 5 characters, the closing quote is at 6, and 6 + 1 - 0 erases 7.
                const std::string key = std::string(" ") + dropped + "=\"";
                if (auto at = x.find(key); at != std::string::npos)
                    x.erase(at, x.find('"', at + key.size()) + 1 - at);
            }
            return x;
        };
        EXPECT_EQ(kept(*back), kept(*copy)) << b.name;
    }
}

} // namespace
