// Server warnings from the work queues shown one at a time in real message boxes.
#include "shell/MessageBoxWarningBox.h"

#include "link/multiThreadManager.h"
#include "tests/support/ShellScene.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Runs frames until a box shows `text` or two seconds pass.
shell::MessageBoxScript* waitForBox(
    uitest::ShellScene& s, multiThreadManager& queues, const std::string& text)
{
    // The warnings travel through threads started by the queues, so the number of frames needed is
    // not fixed. A deadline bounds the wait instead of a frame count.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
        // The queue pass comes before the frame, so a box opened by the pass has had a frame when
        // its text is compared.
        queues.runMainThreadPass();
        s.step();
        // Comparing the text keeps a box with another warning from ending the wait.
        if (auto* box = s.topMessageBox(); box && uitest::ShellScene::messageOf(*box) == text)
            return box;
        std::this_thread::yield();
    }
    return nullptr;
}

} // namespace

TEST(MessageBoxWarningBox, WarningsShowOneBoxAtATimeInOrder)
{
    uitest::ShellScene s;
    multiThreadManager queues;
    queues.setWarningBox(std::make_shared<shell::MessageBoxWarningBox>(s.scene()));
    queues.startThreads();
    // Both warnings are queued before any frame runs, so a box count of one proves that the second
    // waits for the first answer.
    queues.enqueueWarningDisplay("first warning");
    queues.enqueueWarningDisplay("second warning");
    ASSERT_NE(waitForBox(s, queues, "first warning"), nullptr);
    EXPECT_EQ(s.messageBoxes().size(), 1u);
    ASSERT_TRUE(s.answer(shell::MessageBoxScript::MessageBoxResult::OK));
    ASSERT_NE(waitForBox(s, queues, "second warning"), nullptr);
    EXPECT_EQ(s.messageBoxes().size(), 1u);
    ASSERT_TRUE(s.answer(shell::MessageBoxScript::MessageBoxResult::OK));
    queues.stopThreads();
}
