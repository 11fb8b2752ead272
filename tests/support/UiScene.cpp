// The headless UI scene fixture.
#include "tests/support/UiScene.h"

#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiPasses.h"

namespace uitest {

// Builds the small UI world that tests run in and turns their actions into pointer and key input.
// The constructor sets the screen size and installs the UI passes before it builds the objects,
// then runs one frame before the test begins. A click goes from name to object, active check, rect
// centre and raycast, and taps only when all of them succeed. Typing starts with that same click
// and hands back its failure unchanged.
UiScene::UiScene(glm::ivec2 screen)
    : engine_(platform_, clock_)
    , input_(engine_)
{
    platform_.setScreenSize(screen);
    engine::ui::installUiPasses(engine_);
    scene().build([&] {
        canvas_ = scene().createUiObject("Canvas");
        canvas_->addComponent<engine::Canvas>();
        engine::SceneObject* events = scene().createObject("EventSystem");
        events->addComponent<engine::ui::EventSystem>();
        return 0;
    });
    step();
}

UiScene::~UiScene()
{
    // Runs while the input, clock, platform and log members are all still alive, since members are
    // destroyed only after this body.
    engine_.shutdown();
}

void UiScene::step(int frames)
{
    for (int i = 0; i < frames; ++i)
        engine_.step(1.0 / 60.0);
}

engine::SceneObject* UiScene::part(engine::SceneObject& root, std::string_view name)
{
    return root.findPart(name);
}

glm::vec2 UiScene::centreOf(const engine::SceneObject& object)
{
    auto* rt = object.rectTransform();
    if (!rt)
        return glm::vec2(-1);
    // The mean of two opposite corners: (100, 40) and (300, 80) give (200, 60).
    const auto corners = rt->worldCorners();
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

testing::AssertionResult UiScene::clickObject(engine::SceneObject& target)
{
    if (!target.activeInHierarchy())
        return testing::AssertionFailure() << "\"" << target.name() << "\" is not active";
    const glm::vec2 p = centreOf(target);
    const auto hits = engine::ui::raycastAll(scene(), p);
    if (hits.empty())
        return testing::AssertionFailure() << "nothing is hit at the centre of \"" << target.name() << "\"";
    // Only the first hit decides: a target further down the list still counts as covered.
    if (!hits.front().object->isChildOf(&target))
        return testing::AssertionFailure()
            << "\"" << hits.front().object->name() << "\" covers \"" << target.name() << "\"";
    input_.tap(p, 0);
    return testing::AssertionSuccess();
}

testing::AssertionResult UiScene::click(engine::SceneObject& root, std::string_view name)
{
    engine::SceneObject* target = part(root, name);
    if (!target)
        return testing::AssertionFailure() << "no part \"" << name << "\" under \"" << root.name() << "\"";
    return clickObject(*target);
}

testing::AssertionResult UiScene::typeInto(
    engine::SceneObject& root, std::string_view name, std::string_view text, bool pressEnter)
{
    auto clicked = click(root, name);
    if (!clicked)
        return clicked;
    input_.text(std::string(text));
    // Keeps the text and the Enter key in separate frames; it runs even when no Enter follows.
    step();
    if (pressEnter)
        input_.keyPress(engine::KeyCode::Enter);
    return testing::AssertionSuccess();
}

bool UiScene::logged(std::string_view fragment) const
{
    return log_.contains(fragment);
}

} // namespace uitest
