// The resource pickers in a scene: rows, the current choice, previews and picks, clicked through the real
// raycast.
#include "controls/MeshHolderScript.h"
#include "controls/VideoAspectRatioController.h"
#include "controls/VideoClipLiraryQEV.h"
#include "controls/WebpManager.h"
#include "controls/WebpPlayerGO.h"
#include "controls/WepPlayer.h"
#include "engine/Canvas.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "link/multiThreadManager.h"
#include "project/ResourcesManager.h"
#include "shell/ToggleSelectorScript.h"
#include "tests/resources/Fixtures.h"
#include "tests/support/ProjectScene.h"
#include "tests/support/ResourceDoubles.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

using networkLayer::resource;
using networkLayer::resourceType;
using networkLayer::texturetype;
using RM = ResourcesManager;
using ResPtr = std::shared_ptr<resource>;

using resourcetest::namedSprite;

// Fills the registry by hand with resources for the image, mesh, mesh texture, video and animated
// image pickers, and offers fake widgets as targets. Tests open a picker, click a row and then the
// select button, and look at what the target received.
class ResourcePicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.scene().build([&] {
            s.scene().createObject("MultiThreadManagerGO")->addComponent<multiThreadManager>();
            return 0;
        });
        pickers = RM::create(s.scene());
        // The real preview is kept so that one test can put it back. The others use the recording
        // double, which has no need of a playable clip.
        realVideoPreview = pickers->videoPlayerPreview;
        pickers->videoPlayerPreview = &video;
        // Added out of order and in mixed case: plain byte order would put "Banana" before
        // "apple", so the sorting rule shows in the row names.
        for (const char* name : { "cherry", "apple", "Banana" })
            add(name, resourceType::IMAGE_PNG)->sprite = namedSprite(name);
        // The image window is expected to list this type together with the PNG ones.
        add("jpeg", resourceType::IMAGE_JPG)->sprite = namedSprite("jpeg");
        for (const char* name : { "cube", "Ball" }) {
            auto r = add(name, resourceType::MESH_CTM);
            r->holderMesh = std::make_shared<engine::Mesh>();
            r->holderMesh->setName(name);
        }
        auto wood = add("wood", resourceType::MESH_TEXTURE);
        wood->texture = std::make_shared<engine::Texture2D>(2, 2);
        wood->texture->setName("wood");
        add("flash", resourceType::VIDEO_CLIP)->videoClip = flashClip;
        // An entry without a clip is the choice that empties a slot. The fixture adds such entries
        // for videos and animated images but none for mesh textures, whose window is still
        // expected to list "None".
        add("None", resourceType::VIDEO_CLIP);
        auto spin = add("spin", resourceType::WEBP);
        spin->webPClip = std::make_shared<WebPClip>(
            "spin", std::make_shared<const std::vector<std::uint8_t>>(fixtures::animatedWebp(2, 2, 2)));
        add("None Webp", resourceType::WEBP);
        // No picker is expected to list this one, so a window that did not filter by type would
        // show an extra row.
        add("red", resourceType::COLOR);
        s.scene().build([&] {
            // The first image and all the fakes sit on this one object, so destroying it takes
            // them all away. Only the second image and the title have objects of their own.
            widgets = s.scene().createUiObject("Widgets", &s.canvas());
            target = widgets->addComponent<engine::ui::Image>();
            second = s.scene().createUiObject("Second", &s.canvas())->addComponent<engine::ui::Image>();
            holder = widgets->addComponent<resourcetest::FakeMeshHolder>();
            renderer = widgets->addComponent<resourcetest::FakeMeshRenderer>();
            videoWidget = widgets->addComponent<resourcetest::FakeVideoWidget>();
            webpWidget = widgets->addComponent<resourcetest::FakeWebpWidget>();
            title = s.scene().createUiObject("Title", &s.canvas())->addComponent<engine::ui::Text>();
            return 0;
        });
        s.step();
    }

    // The record goes straight into the registry without a reload, so nothing is decoded. The
    // caller gets the same shared record back and attaches the sprite, mesh or clip afterwards.
    ResPtr add(const std::string& name, resourceType type)
    {
        auto r = std::make_shared<resource>();
        r->name = name;
        r->type = type;
        s.manager().allResources.insert(name, r);
        return r;
    }
    // Returns the first active window in this fixed order, or null when all are closed.
    engine::SceneObject* openWindow()
    {
        for (auto* w : { pickers->imageSelectWindow.get(), pickers->meshSelectWindow.get(),
                 pickers->meshTextureSelectWindow.get(), pickers->videoClipSelectWindow.get(),
                 pickers->webpClipSelectWindow.get() })
            if (w->activeSelf())
                return w;
        return nullptr;
    }
    std::vector<shell::ToggleSelectorScript*> rows(engine::SceneObject* panel)
    {
        std::vector<shell::ToggleSelectorScript*> out;
        // A destroyed row can remain among the children until its destruction is carried out, so
        // pending ones are left out. Otherwise a rebuilt list would seem to hold old and new rows
        // together.
        for (auto* c : panel->children())
            if (!c->isDestroyPending())
                out.push_back(c->getComponent<shell::ToggleSelectorScript>());
        return out;
    }
    // The names keep the order of the children, which lets tests check sorting and appending.
    std::vector<std::string> rowNames(engine::SceneObject* panel)
    {
        std::vector<std::string> out;
        for (auto* r : rows(panel))
            out.push_back(r->text);
        return out;
    }
    // The names of the rows that are on, in the panel of the open window.
    std::string onRows()
    {
        // Names are joined with commas, so two rows on at once give something like "apple,cherry"
        // and fail a comparison with one name. No row on gives an empty string.
        std::string out;
        for (auto* r : rows(pickers->selectPanelGO.get()))
            if (r->isOn())
                out += (out.empty() ? "" : ",") + r->text;
        return out;
    }
    testing::AssertionResult clickRow(const std::string& name)
    {
        // A frame passes before the click, so rows created since the last step are there for the
        // raycast.
        s.step();
        for (auto* r : rows(pickers->selectPanelGO.get()))
            if (r->text == name)
                return s.clickObject(*r->object());
        return testing::AssertionFailure() << "no row " << name;
    }
    testing::AssertionResult clickSelect()
    {
        s.step();
        // The button has the same name in each window, so it is looked up inside the one that is
        // open.
        engine::SceneObject* w = openWindow();
        if (!w)
            return testing::AssertionFailure() << "no window open";
        return s.click(*w, "SelectButton");
    }

    uitest::ProjectScene s;
    RM* pickers { nullptr };
    resourcetest::RecordingPreviewVideo video;
    IPreviewVideoPlayer* realVideoPreview { nullptr };
    // Not a real clip but the address of a single char, good only for comparing pointers. Nothing
    // may look inside it, and the deleter casts back so that delete matches the new above.
    std::shared_ptr<engine::VideoClip> flashClip { std::shared_ptr<engine::VideoClip>(
        reinterpret_cast<engine::VideoClip*>(new char),
        [](engine::VideoClip* p) { delete reinterpret_cast<char*>(p); }) };
    engine::SceneObject* widgets { nullptr };
    engine::ui::Image* target { nullptr };
    engine::ui::Image* second { nullptr };
    resourcetest::FakeMeshHolder* holder { nullptr };
    resourcetest::FakeMeshRenderer* renderer { nullptr };
    resourcetest::FakeVideoWidget* videoWidget { nullptr };
    resourcetest::FakeWebpWidget* webpWidget { nullptr };
    engine::ui::Text* title { nullptr };
};

TEST_F(ResourcePicker, EachWindowAndModeOpensOnItsCurrentChoice)
{
    auto ctrl = std::make_shared<networkLayer::templateCtrl>();
    // Only this slot is filled. The cases that ask for HANDLE_1 therefore have no stored name and
    // must fall back on the image.
    ctrl->textures[texturetype::FOREGROUND].name = "cherry";
    auto screen = std::make_shared<networkLayer::screenData>();
    screen->background = "Banana";
    screen->buttonTexture = "jpeg";
    struct Case {
        const char* what;
        std::function<void()> open;
        std::string on;
    };
    // The cases run in order on the same fixture without closing a window in between. Each sets
    // the state it depends on, so what an earlier case left behind does not decide its result.
    const std::vector<Case> cases {
        { "control slot", [&] { pickers->activateWindow(ctrl, texturetype::FOREGROUND, target, nullptr); },
            "cherry" },
        { "control without the slot: the image's sprite",
            [&] {
                // With no name in the slot, the sprite now on the image decides which row is on.
                target->setSprite(namedSprite("apple"));
                pickers->activateWindow(ctrl, texturetype::HANDLE_1, target, nullptr);
            },
            "apple" },
        { "control, no slot, no sprite",
            [&] {
                // Neither source gives a name, so the window must open with no row on at all.
                target->setSprite(nullptr);
                pickers->activateWindow(ctrl, texturetype::HANDLE_1, target, nullptr);
            },
            "" },
        { "background", [&] { pickers->activateWindow(screen, target, 26, false); }, "Banana" },
        { "screen button", [&] { pickers->activateWindow(screen, target, 20, true); }, "jpeg" },
        { "template",
            [&] {
                // This form gets no record, only an image, so the sprite is the only source for
                // the current choice.
                target->setSprite(namedSprite("cherry"));
                pickers->activateWindow(target, 20);
            },
            "cherry" },
        { "mesh",
            [&] {
                // The mesh form also gets no name; the choice has to be found from the mesh the
                // holder has.
                holder->mesh_ = s.manager().getSelectedResource("Ball")->holderMesh;
                pickers->activateMeshWindow(holder, title);
            },
            "Ball" },
        { "mesh texture",
            [&] {
                renderer->texture = s.manager().getSelectedResource("wood")->texture;
                pickers->activateMeshTextureWindow(renderer);
            },
            "wood" },
        { "mesh texture without texture",
            [&] {
                // A missing texture must turn the "None" row on, unlike a missing sprite, which
                // leaves every row off.
                renderer->texture = nullptr;
                pickers->activateMeshTextureWindow(renderer);
            },
            "None" },
        { "video clip",
            [&] { pickers->ActivateVideoClipWindows(videoWidget, RM::videoMode::RELEASED, flashClip); },
            "flash" },
        { "video without clip",
            [&] { pickers->ActivateVideoClipWindows(videoWidget, RM::videoMode::RELEASED, nullptr); },
            "None" },
        { "webp clip",
            [&] {
                pickers->ActivateWebpClipWindows(
                    webpWidget, RM::videoMode::PRESSED, s.manager().getSelectedResource("spin")->webPClip);
            },
            "spin" },
        { "webp without clip",
            [&] { pickers->ActivateWebpClipWindows(webpWidget, RM::videoMode::PRESSED, nullptr); },
            "None Webp" },
    };
    for (const Case& c : cases) {
        // The rows are read straight after opening, with no frame between, so the choice must be
        // set within the opening call itself.
        c.open();
        EXPECT_EQ(onRows(), c.on) << c.what;
    }
    // The background case set 26, and the last image opening, the template form, passed 20. The
    // value is read from the window although other pickers have been opened since.
    EXPECT_EQ(pickers->imageSelectWindow->getComponent<engine::Canvas>()->sortingOrder(), 20)
        << "the template form's order";
    // This is the third opening of the same window in this test. Each row still appears once, so
    // opening must replace the old rows and not add to them.
    pickers->activateMeshTextureWindow(renderer);
    EXPECT_EQ(rowNames(pickers->meshTextureSelectPanel.get()), (std::vector<std::string> { "None", "wood" }));
}

TEST_F(ResourcePicker, RowsListTheWindowsTypesSortedIgnoringCaseWithThePreviewOnTheChoice)
{
    // Without a sprite no row starts on, so the preview checked below can only come from the
    // click.
    target->setSprite(nullptr);
    pickers->activateWindow(target, 20);
    EXPECT_EQ(rowNames(pickers->imageSelectPanel.get()),
        (std::vector<std::string> { "apple", "Banana", "cherry", "jpeg" }));
    ASSERT_TRUE(clickRow("Banana"));
    // The preview follows the row as soon as it is clicked, before the select button confirms
    // anything.
    EXPECT_EQ(pickers->imagePreview->sprite(), s.manager().getSelectedResource("Banana")->sprite);

    pickers->activateMeshWindow(holder, title);
    EXPECT_EQ(rowNames(pickers->meshSelectPanel.get()), (std::vector<std::string> { "Ball", "cube" }));
    pickers->ActivateVideoClipWindows(videoWidget, RM::videoMode::PRESSED, nullptr);
    EXPECT_EQ(rowNames(pickers->videoClipSelectPanel.get()), (std::vector<std::string> { "flash", "None" }));
    ASSERT_TRUE(clickRow("flash"));
    // The recording double stands in for the player here, so this checks which clip it was handed
    // and that it was told to play.
    EXPECT_TRUE(video.playing);
    EXPECT_EQ(video.clip, flashClip);
}

TEST_F(ResourcePicker, AControlPickWritesEverySlotKeepsPreserveAspectAndRunsTheCallbackOnce)
{
    auto ctrl = std::make_shared<networkLayer::templateCtrl>();
    // This slot exists with its flag set, while HANDLE_1 has no entry. One pick thus covers both
    // updating a slot and creating one.
    ctrl->textures[texturetype::BACKGROUND] = { std::string("apple"), true };
    int calls = 0;
    pickers->activateWindow(ctrl,
        { RM::ImageTextureBlock(target, texturetype::BACKGROUND),
            RM::ImageTextureBlock(second, texturetype::HANDLE_1) });
    // Assigned after the window is opened and before the pick that should run it.
    pickers->callback = [&] { ++calls; };
    ASSERT_TRUE(clickRow("cherry"));
    ASSERT_TRUE(clickSelect());
    const auto cherry = s.manager().getSelectedResource("cherry")->sprite;
    EXPECT_EQ(target->sprite(), cherry);
    EXPECT_EQ(second->sprite(), cherry);
    EXPECT_EQ(ctrl->textures[texturetype::BACKGROUND].name, "cherry");
    // Only the name may be replaced in an existing slot. The newly created one starts with the
    // flag off.
    EXPECT_TRUE(ctrl->textures[texturetype::BACKGROUND].preserveAspect);
    EXPECT_EQ(ctrl->textures[texturetype::HANDLE_1].name, "cherry");
    EXPECT_FALSE(ctrl->textures[texturetype::HANDLE_1].preserveAspect);
    EXPECT_EQ(openWindow(), nullptr);
    EXPECT_EQ(calls, 1);
    // The window is already closed, so this call only shows whether the callback is still stored.
    // If it were, the count would rise to 2.
    pickers->CancelButtonPressed();
    EXPECT_EQ(calls, 1) << "run once, then cleared";
}

TEST_F(ResourcePicker, ScreenPicksWriteTheirFieldAndAPickWithNoRowOnKeepsTheWindowOpen)
{
    auto screen = std::make_shared<networkLayer::screenData>();
    // The last argument selects the field: false writes the background, true the button texture.
    pickers->activateWindow(screen, target, 26, false);
    EXPECT_EQ(pickers->imageSelectWindow->getComponent<engine::Canvas>()->sortingOrder(), 26);
    // Nothing is chosen yet, so select must neither write nor close the window. The same window is
    // then used for a proper pick.
    ASSERT_TRUE(clickSelect());
    EXPECT_EQ(openWindow(), pickers->imageSelectWindow.get()) << "no row on";
    ASSERT_TRUE(clickRow("apple"));
    ASSERT_TRUE(clickSelect());
    EXPECT_EQ(screen->background, "apple");
    // The field not asked for must stay unset, not become an empty name.
    EXPECT_FALSE(screen->buttonTexture);

    pickers->activateWindow(screen, target, 20, true);
    ASSERT_TRUE(clickRow("jpeg"));
    ASSERT_TRUE(clickSelect());
    EXPECT_EQ(screen->buttonTexture, "jpeg");
    EXPECT_EQ(target->sprite(), s.manager().getSelectedResource("jpeg")->sprite);
}

TEST_F(ResourcePicker, AnUnsupportedModeFailsBeforeAnyTargetChanges)
{
    pickers->activateWindow(target, 20);
    ASSERT_TRUE(clickRow("apple"));
    // Changed only after a normal opening and click, so a valid row is on and the unknown mode is
    // the one thing left to refuse.
    pickers->currentMode = static_cast<RM::mode>(7);
    target->setSprite(nullptr);
    // Called directly and not through a click, so the exception reaches the check without passing
    // through the event code.
    EXPECT_THROW(pickers->SelectResourceButtonPressed(), std::invalid_argument);
    // The apple row is on, so a sprite here would mean the target was written before the mode was
    // refused.
    EXPECT_EQ(target->sprite(), nullptr);
}

TEST_F(ResourcePicker, MeshAndMeshTexturePicksChangeTheModelAndNoneClearsTheTexture)
{
    pickers->activateMeshWindow(holder, title);
    ASSERT_TRUE(clickRow("cube"));
    ASSERT_TRUE(clickSelect());
    const auto cube = s.manager().getSelectedResource("cube")->holderMesh;
    EXPECT_EQ(holder->mesh(), cube);
    // The collider is expected to be set to null first and then to the new mesh; the fake keeps
    // both steps in order.
    EXPECT_EQ(holder->colliderMeshes, (std::vector<std::shared_ptr<engine::Mesh>> { nullptr, cube }));
    EXPECT_EQ(title->text(), "cube");
    EXPECT_EQ(openWindow(), nullptr);

    pickers->activateMeshTextureWindow(renderer);
    ASSERT_TRUE(clickRow("wood"));
    ASSERT_TRUE(clickSelect());
    EXPECT_EQ(renderer->texture, s.manager().getSelectedResource("wood")->texture);
    // The texture is set by now, so picking "None" has something to clear and the null below is a
    // real change.
    pickers->activateMeshTextureWindow(renderer);
    ASSERT_TRUE(clickRow("None"));
    ASSERT_TRUE(clickSelect());
    EXPECT_EQ(renderer->texture, nullptr);
    // One copy for the "wood" pick and one for "None": clearing the texture also works on a copied
    // material.
    EXPECT_EQ(renderer->copies, 2);
    EXPECT_EQ(openWindow(), nullptr);
}

TEST_F(ResourcePicker, VideoAndWebpPicksFillTheSlotOfTheirMode)
{
    const std::vector<std::pair<RM::videoMode, std::string>> videoSlots {
        { RM::videoMode::PRESSED, "pressed" }, { RM::videoMode::RELEASED, "released" },
        { RM::videoMode::ACTIVE_LOOP, "activatedLoop" }, { RM::videoMode::INACTIVE_LOOP, "deactivatedLoop" }
    };
    // The clip is the same in every round, so the slot name is what shows that the mode was
    // respected.
    for (const auto& [mode, slot] : videoSlots) {
        pickers->ActivateVideoClipWindows(videoWidget, mode, nullptr);
        ASSERT_TRUE(clickRow("flash"));
        ASSERT_TRUE(clickSelect());
        EXPECT_EQ(videoWidget->lastSlot, slot);
        EXPECT_EQ(videoWidget->lastClip, flashClip);
    }
    const auto spin = s.manager().getSelectedResource("spin")->webPClip;
    pickers->ActivateWebpClipWindows(webpWidget, RM::videoMode::ACTIVE_LOOP, nullptr);
    ASSERT_TRUE(clickRow("spin"));
    ASSERT_TRUE(clickSelect());
    EXPECT_EQ(webpWidget->activeLoopWebpClip, spin);
    // The slot is filled by hand first. Otherwise it could be null from the start and the check
    // would pass without the pick doing anything.
    webpWidget->inactiveIntroWebpClip = spin;
    pickers->ActivateWebpClipWindows(webpWidget, RM::videoMode::RELEASED, spin);
    ASSERT_TRUE(clickRow("None Webp"));
    ASSERT_TRUE(clickSelect());
    EXPECT_EQ(webpWidget->inactiveIntroWebpClip, nullptr);
    // One initialisation for each of the two picks, including the one that empties a slot.
    EXPECT_EQ(webpWidget->inits, 2);
    EXPECT_EQ(openWindow(), nullptr);
}

TEST_F(ResourcePicker, PicksReachTheRealModelAndMediaWidgets)
{
    MeshHolderScript* model = nullptr;
    VideoAspectRatioController* videoWidgetOfButton = nullptr;
    WebpPlayerGO* webp = nullptr;
    VideoClipLiraryQEV* library = nullptr;
    s.scene().build([&] {
        s.scene().createObject("WebpManagerGO")->addComponent<WebpManager>();
        library = s.scene().createObject("VideoClipLibraryGO")->addComponent<VideoClipLiraryQEV>();
        engine::SceneObject* m = s.scene().createObject("Model");
        model = m->addComponent<MeshHolderScript>();
        // The holder's parts are joined by hand here, because this test builds the object itself
        // and does not load it ready made.
        model->meshHolderFilter = m->addComponent<engine::MeshFilter>();
        model->meshHolderCollider = m->addComponent<engine::MeshCollider>();
        model->meshHolderRenderer = m->addComponent<engine::MeshRenderer>();
        videoWidgetOfButton
            = s.scene().createUiObject("Video", &s.canvas())->addComponent<VideoAspectRatioController>();
        engine::SceneObject* w = s.scene().createUiObject("Webp", &s.canvas());
        w->addComponent<engine::ui::RawImage>();
        w->addComponent<engine::ui::AspectRatioFitter>();
        webp = w->addComponent<WebpPlayerGO>();
        return 0;
    });
    // Calling front() on an empty vector is undefined, so the test stops here if the library has
    // no clip.
    ASSERT_FALSE(library->videoClipLibrary.empty());
    // The real widgets need a clip that can be used, which the fixture's placeholder pointer is
    // not.
    add("sweep", resourceType::VIDEO_CLIP)->videoClip = library->videoClipLibrary.front();
    s.step();

    pickers->activateMeshWindow(model, title);
    ASSERT_TRUE(clickRow("cube"));
    ASSERT_TRUE(clickSelect());
    const auto cube = s.manager().getSelectedResource("cube")->holderMesh;
    // The mesh that is drawn and the mesh used for collisions must change together, or clicks
    // would hit the old shape.
    EXPECT_EQ(model->meshHolderFilter->mesh, cube);
    EXPECT_EQ(model->meshHolderCollider->sharedMesh(), cube);

    // Held by a shared pointer, so the old material stays alive and a new one cannot happen to get
    // the same address.
    const auto before = model->meshHolderRenderer->material;
    pickers->activateMeshTextureWindow(model);
    ASSERT_TRUE(clickRow("wood"));
    ASSERT_TRUE(clickSelect());
    EXPECT_EQ(
        model->meshHolderRenderer->material->mainTexture, s.manager().getSelectedResource("wood")->texture);
    EXPECT_NE(model->meshHolderRenderer->material, before)
        << "a copy: models sharing the old one keep theirs";

    pickers->ActivateVideoClipWindows(videoWidgetOfButton, RM::videoMode::ACTIVE_LOOP, nullptr);
    ASSERT_TRUE(clickRow("sweep"));
    ASSERT_TRUE(clickSelect());
    EXPECT_EQ(videoWidgetOfButton->activatedLoopVideoClip(), library->videoClipLibrary.front());

    pickers->ActivateWebpClipWindows(webp, RM::videoMode::INACTIVE_LOOP, nullptr);
    ASSERT_TRUE(clickRow("spin"));
    ASSERT_TRUE(clickSelect());
    EXPECT_EQ(webp->inactiveLoopWebpClip, s.manager().getSelectedResource("spin")->webPClip);
    EXPECT_TRUE(webp->initialised);
    EXPECT_EQ(webp->animationCurrentlyPlayingLoop, WebpPlayerGO::AnimationCurrentlyPlaying::INACTIVE_LOOP)
        << "rebuilt on the new clip: normally off, it shows the inactive loop";
}

TEST_F(ResourcePicker, TheRawPreviewPlaysTheVideoAndTheAnimatedImageOfTheRowThatIsOn)
{
    VideoClipLiraryQEV* library = nullptr;
    s.scene().build([&] {
        s.scene().createObject("WebpManagerGO")->addComponent<WebpManager>();
        library = s.scene().createObject("VideoClipLibraryGO")->addComponent<VideoClipLiraryQEV>();
        return 0;
    });
    ASSERT_FALSE(library->videoClipLibrary.empty());
    add("sweep", resourceType::VIDEO_CLIP)->videoClip = library->videoClipLibrary.front();
    // Put back before the window opens, so the row click drives the actual player and not the
    // recorder.
    pickers->videoPlayerPreview = realVideoPreview;
    s.step();
    // Bounded twice, by 1200 frames and by 20 seconds, so a clip that never starts fails the test
    // and does not hang it. The short sleep gives other threads time to work, and the final check
    // counts a success in the last frame.
    const auto stepUntil = [&](const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int i = 0; i < 1200 && !condition() && std::chrono::steady_clock::now() < deadline; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            s.step();
        }
        return condition();
    };
    auto* raw = pickers->rawImagePreview.get();
    auto* player = raw->object()->getComponent<engine::VideoPlayer>();
    ASSERT_NE(player, nullptr);

    pickers->ActivateVideoClipWindows(videoWidget, RM::videoMode::PRESSED, nullptr);
    ASSERT_TRUE(clickRow("sweep"));
    // Playing alone is not enough: the preview must show the texture the player draws into. The
    // test for a texture comes first, because two nulls would also compare equal.
    ASSERT_TRUE(stepUntil(
        [&] { return player->isPlaying() && raw->texture() && raw->texture() == player->targetTexture(); }));
    EXPECT_TRUE(player->isLooping());

    pickers->CancelButtonPressed();
    s.step();
    EXPECT_FALSE(player->isPlaying()) << "a closed window plays nothing";

    pickers->ActivateWebpClipWindows(webpWidget, RM::videoMode::PRESSED, nullptr);
    ASSERT_TRUE(clickRow("spin"));
    auto* webpPreview = raw->object()->getComponent<WepPlayer>();
    // The state alone could hold while the preview still shows the earlier video. The texture must
    // therefore exist and differ from the player's own.
    ASSERT_TRUE(stepUntil([&] {
        return webpPreview->playerState == WepPlayer::WebpPlayerState::PLAYING && raw->texture()
            && raw->texture() != player->targetTexture();
    }));
}

TEST_F(ResourcePicker, AWebpWithoutDataWhitensTheRawPreviewTenFramesLater)
{
    pickers->ActivateWebpClipWindows(webpWidget, RM::videoMode::PRESSED, nullptr);
    EXPECT_EQ(onRows(), "None Webp");
    EXPECT_EQ(pickers->rawImagePreview->texture(), nullptr);
    // After ten frames the preview must still be empty, and after two more it must be there. The
    // change may thus fall in the eleventh or twelfth frame but no sooner.
    s.step(10);
    EXPECT_EQ(pickers->rawImagePreview->texture(), nullptr);
    s.step(2);
    ASSERT_NE(pickers->rawImagePreview->texture(), nullptr);
    // The colour is read from a pixel, since a texture being present does not yet show that it is
    // white.
    EXPECT_EQ(pickers->rawImagePreview->texture()->getPixel(0, 0), (engine::Color32 { 255, 255, 255, 255 }));
}

TEST_F(ResourcePicker, OpeningAPickerClosesTheOneThatWasOpen)
{
    pickers->activateWindow(target, 20);
    pickers->activateMeshWindow(holder, title);
    EXPECT_FALSE(pickers->imageSelectWindow->activeSelf());
    // The image window comes first in the search, so it would be returned here if it were still
    // active.
    EXPECT_EQ(openWindow(), pickers->meshSelectWindow.get());
    ASSERT_TRUE(clickRow("cube"));
    EXPECT_EQ(pickers->imagePreview->sprite(), nullptr) << "the preview reads the mesh window's rows";
}

TEST_F(ResourcePicker, TargetsDestroyedBeforeSelectGetNothing)
{
    auto ctrl = std::make_shared<networkLayer::templateCtrl>();
    pickers->activateWindow(ctrl,
        { RM::ImageTextureBlock(target, texturetype::BACKGROUND),
            RM::ImageTextureBlock(second, texturetype::HANDLE_1) });
    ASSERT_TRUE(clickRow("apple"));
    // The row is already chosen, so the target disappears between the choice and its confirmation.
    // The second target lives on another object and must still be served.
    target->object()->destroy();
    s.step();
    ASSERT_TRUE(clickSelect());
    EXPECT_EQ(second->sprite(), s.manager().getSelectedResource("apple")->sprite);
    // Asked with count, because indexing the map would create the very slot that must be absent.
    EXPECT_EQ(ctrl->textures.count(texturetype::BACKGROUND), 0u);

    s.scene().build([&] {
        // The fixture's own video widget shared the object destroyed above, so a new one is
        // needed, on an object that can be destroyed by itself.
        videoWidget = s.scene().createObject("Video")->addComponent<resourcetest::FakeVideoWidget>();
        return 0;
    });
    auto* doomed = videoWidget;
    pickers->ActivateVideoClipWindows(doomed, RM::videoMode::PRESSED, nullptr);
    ASSERT_TRUE(clickRow("flash"));
    doomed->object()->destroy();
    s.step();
    // The only target is gone, so there is nothing to write, yet the pick must still complete and
    // close the window.
    ASSERT_TRUE(clickSelect());
    EXPECT_EQ(openWindow(), nullptr);
}

TEST_F(ResourcePicker, AReloadWhileTheImageWindowIsOpenDropsGoneRowsAndAppendsNewOnes)
{
    s.manager().allSprites.clear();
    pickers->activateWindow(target, 20);
    ASSERT_TRUE(clickRow("cherry"));
    auto zebra = std::make_shared<resource>();
    // The name sorts before "apple", so finding it last proves that the new row was appended and
    // the list not sorted again.
    zebra->name = "Aardvark";
    zebra->type = resourceType::IMAGE_PNG;
    // Real image bytes are needed here, as this record goes through the reload, which has to make
    // the sprite from them.
    zebra->data = fixtures::png(2, 2);
    auto apple = std::make_shared<resource>();
    apple->name = "apple";
    apple->type = resourceType::IMAGE_PNG;
    apple->data = fixtures::png(2, 2);
    // "apple" is in both the old and the new list, while "cherry", whose row is on, is not. One
    // reload therefore covers a row that stays, rows that go and one that is new.
    s.manager().clearAndAppendResources({ apple, zebra });
    // The frame limit turns a reload that never ends into a failed assertion instead of an endless
    // loop.
    for (int i = 0; i < 600 && s.manager().isReloadingResources(); ++i)
        s.step();
    ASSERT_FALSE(s.manager().isReloadingResources());
    EXPECT_EQ(rowNames(pickers->imageSelectPanel.get()), (std::vector<std::string> { "apple", "Aardvark" }))
        << "new rows go at the end, unsorted";
    EXPECT_EQ(pickers->imagePreview->sprite(), nullptr) << "the row that was on is gone";
    ASSERT_TRUE(clickRow("Aardvark"));
    ASSERT_TRUE(clickSelect());
    // The test set only the data of this record, so its sprite was filled in by the reload, and
    // the appended row must lead to it.
    EXPECT_EQ(target->sprite(), zebra->sprite);

    pickers->activateMeshTextureWindow(renderer);
    // The window was opened after the first reload had dropped "wood". An empty list must now
    // clear its remaining rows within one frame.
    s.manager().clearAndAppendResources({});
    s.step();
    EXPECT_TRUE(rowNames(pickers->meshTextureSelectPanel.get()).empty()) << "\"None\" is no mesh texture";
}

} // namespace
