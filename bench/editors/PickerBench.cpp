// The editors' pickers: the EM-tag picker switched to a category of 1,000 tags, and one move
// among 100 active rows, each until the rows are laid out.
#include "editors/EMTagsSelectorScript.h"
#include "editors/EditorTemplates.h"
#include "editors/SelectorActivatorScript.h"
#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/ui/UiPasses.h"
#include "shell/PrefabManager.h"
#include "shell/ToggleSelectorScript.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

struct PickerScene {
    engine::FakePlatform platform;
    engine::ManualClock clock;
    engine::Engine engine { platform, clock };

    PickerScene()
    {
        platform.setScreenSize({ 1920, 1080 });
        engine::ui::installUiPasses(engine);
        engine.scene().build([&] {
            engine.scene().createUiObject("Canvas")->addComponent<engine::Canvas>();
            engine.scene().createObject("PrefabManagerGO")->addComponent<shell::PrefabManager>();
            return 0;
        });
        editors::installEditorTemplates(*shell::PrefabManager::PMStatic.get());
        engine.step(1.0 / 60);
    }
    template <class T> T* open(const shell::ObjectTemplate& t)
    {
        return engine.scene()
            .build([&] { return t.instantiate(engine.scene()); })
            ->template getComponent<T>();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.step(1.0 / 60);
    }
};

// Two categories of 1,000 tags each, switched in turn: the old rows go, the new are made,
// and the frame lays them out.
void BM_EMTagCategorySwitch(benchmark::State& state)
{
    PickerScene s;
    auto* picker
        = s.open<editors::EMTagsSelectorScript>(shell::PrefabManager::PMStatic->EMTagsSelectorShadingPanel);
    picker->LoadControl([](const std::string&) {});
    for (const char* category : { "First", "Second" }) {
        std::vector<templateGlobalManager::EMPtr> tags;
        for (int i = 0; i < 1000; ++i) {
            auto d = std::make_shared<networkLayer::EMAdditionnalInfos>();
            d->EMTag = std::string(category) + "_TAG_" + std::to_string(i);
            d->category = category;
            tags.push_back(std::move(d));
        }
        picker->list.emplace_back(category, std::move(tags));
    }
    s.frames(1);
    int n = 0;
    for (auto _ : state) {
        picker->categoryToggleChanged(true, ++n % 2 ? "First" : "Second");
        s.frames(1);
    }
    if (picker->tagRows().size() != 1000)
        state.SkipWithError("the tag rows were not made");
}
BENCHMARK(BM_EMTagCategorySwitch)->Unit(benchmark::kMillisecond);

// One row moved up or down among 100 active rows: the list rebuilt and the frame that lays
// the panel out again.
void BM_ActivatorMove(benchmark::State& state)
{
    PickerScene s;
    auto* picker = s.open<editors::SelectorActivatorScript>(
        shell::PrefabManager::PMStatic->SelectorActivatorShadingPanel);
    auto active = std::make_shared<editors::SelectorActivatorScript::Records>();
    for (int i = 0; i < 100; ++i)
        active->push_back(std::make_shared<selectorDataTypes::selectorDataBlock>(
            "Trigger " + std::to_string(i), std::any {}, i == 50, std::nullopt));
    picker->LoadSelector(
        "Triggers", std::make_shared<editors::SelectorActivatorScript::Records>(), active,
        [](const auto&, const auto&) {}, nullptr, nullptr,
        editors::SelectorActivatorScript::selectionMode::SINGLE, true);
    s.frames(2);
    int n = 0;
    for (auto _ : state) {
        if (++n % 2)
            picker->ButtonMoveUpClick();
        else
            picker->ButtonMoveDownClick();
        s.frames(1);
    }
    if (active->size() != 100)
        state.SkipWithError("the move lost or misplaced a row");
}
BENCHMARK(BM_ActivatorMove)->Unit(benchmark::kMillisecond);

} // namespace
