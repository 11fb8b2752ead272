/*
 * Checks that the clip library, filled when its component is added, holds the usable built-in
 * clips sorted by name.
 */
#include "controls/VideoClipLiraryQEV.h"

#include "engine/TextAsset.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

namespace {

TEST(VideoClipLiraryQEV, HoldsTheBuiltInClipsInNameOrderAndLeavesOutBrokenOnes)
{
    uitest::UiScene ui;
    // Added before the library component, which reads the assets as it is created. The name sorts
    // before "flash", so a broken first clip must not end the loading.
    ui.engine().assets().add(
        "aBroken", std::make_shared<engine::RawAsset>(engine::RawAsset { "aBroken", "webm", "not a video" }));
    auto* library = ui.scene().createObject("VideoClipLibrary")->addComponent<VideoClipLiraryQEV>();
    std::vector<std::string> names;
    for (const auto& clip : library->videoClipLibrary) {
        names.push_back(clip->name());
        EXPECT_GT(clip->width(), 0);
        EXPECT_GT(clip->duration(), 0.0) << clip->name();
    }
    EXPECT_EQ(names, (std::vector<std::string> { "flash", "pulse", "ring", "sweep" }));
    EXPECT_TRUE(ui.logged("Built-in video clip \"aBroken\" left out"));
}

} // namespace
