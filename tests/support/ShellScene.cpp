// The shell scene fixture.
#include "tests/support/ShellScene.h"

#include "engine/ui/Text.h"

namespace uitest {

ShellScene::ShellScene(glm::ivec2 screen)
    : UiScene(screen)
{
    scene().build([&] {
        // prefabs() dereferences this pointer without a check, so it has to be set before the
        // constructor ends.
        prefabs_ = scene().createObject("PrefabManagerGO")->addComponent<shell::PrefabManager>();
        return 0;
    });
    step();
}

// Looks only at direct children of the canvas. A box waiting to be destroyed is still a child,
// hence the extra test.
std::vector<shell::MessageBoxScript*> ShellScene::messageBoxes()
{
    std::vector<shell::MessageBoxScript*> out;
    for (auto* child : canvas().children())
        if (auto* box = child->getComponent<shell::MessageBoxScript>(); box && !child->isDestroyPending())
            out.push_back(box);
    return out;
}

shell::MessageBoxScript* ShellScene::topMessageBox()
{
    auto boxes = messageBoxes();
    // The last child is the newest box; null when none is open.
    return boxes.empty() ? nullptr : boxes.back();
}

std::string ShellScene::messageOf(shell::MessageBoxScript& box)
{
    auto* o = box.object()->findPart("TextMessage");
    auto* t = o ? o->getComponent<engine::ui::Text>() : nullptr;
    // A missing part or text component gives an empty string, the same as an empty message.
    return t ? t->text() : std::string();
}

testing::AssertionResult ShellScene::answer(shell::MessageBoxScript::MessageBoxResult result)
{
    shell::MessageBoxScript* box = topMessageBox();
    if (!box)
        return testing::AssertionFailure() << "no message box is open";
    // Any result other than OK or YES selects "NoButton".
    const char* name = result == shell::MessageBoxScript::MessageBoxResult::OK ? "OKButton"
        : result == shell::MessageBoxScript::MessageBoxResult::YES             ? "YesButton"
                                                                               : "NoButton";
    auto clicked = click(*box->object(), name);
    // Steps even when the click failed; the click's own result is what the caller gets.
    step();
    return clicked;
}

} // namespace uitest
