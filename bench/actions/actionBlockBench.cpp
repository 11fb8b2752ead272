// Cost of running action blocks: a button press, and a 2D pad dragged through two curves.
#include "actions/IInputCommandSink.h"
#include "actions/actionServices.h"
#include "actions/model/actionBlock.h"
#include "actions/model/cubicValueModifier.h"
#include "actions/model/linearValueModifier.h"
#include "actions/triggerArgs.h"

#include <benchmark/benchmark.h>

using namespace networkLayer;

namespace {

// Stands for the command queue: takes the list and keeps only its size.
class CountingSink : public IInputCommandSink {
public:
    void appendCommand(std::vector<commandData> CDList) override { received += CDList.size(); }
    std::size_t received = 0;
};

std::unique_ptr<actionNode> root(actionTrigger trigger, actionType type)
{
    auto n = std::make_unique<actionNode>();
    n->trigger = trigger;
    auto a = std::make_unique<action>();
    a->type = type;
    a->jctrlMode = joyCtrlMode::VJOY;
    a->joyid1 = 1;
    a->joyid2 = 1;
    a->jbutton = 3;
    a->jaxis1 = axis::X;
    a->jaxis2 = axis::Y;
    n->actions.push_back(std::move(a));
    return n;
}

// A button's default block: press and release roots, one joystick button.
void ButtonPress(benchmark::State& state)
{
    auto sink = std::make_shared<CountingSink>();
    actionServices::setCommandSink(sink);
    auto block = std::make_shared<actionBlock>();
    block->children.push_back(root(actionTrigger::PRESSED, actionType::SEND_PRESSED));
    block->children.push_back(root(actionTrigger::RELEASED, actionType::SEND_RELEASED));
    for (auto _ : state)
        block->execute(actionTrigger::PRESSED, triggerArgs::getButtonArgs(true, 7));
    benchmark::DoNotOptimize(sink->received);
    actionServices::setCommandSink(nullptr);
}
BENCHMARK(ButtonPress)->Repetitions(5)->ReportAggregatesOnly(true);

// One value change of a 2D pad whose two axes run through a linear and a cubic curve.
void Pad2DValueChange(benchmark::State& state)
{
    auto sink = std::make_shared<CountingSink>();
    actionServices::setCommandSink(sink);
    auto block = std::make_shared<actionBlock>();
    for (auto* list : { &block->modifiersAxis1, &block->modifiersAxis2 }) {
        auto linear = std::make_unique<linearValueModifier>();
        linear->setRangeHigh(0.25f);
        list->push_back(std::move(linear));
        list->push_back(std::make_unique<cubicValueModifier>());
    }
    block->children.push_back(root(actionTrigger::VALUE_CHANGED, actionType::SEND_VALUE));
    float x = 0;
    for (auto _ : state) {
        x = x > 1 ? 0 : x + 0.001f;
        block->execute(actionTrigger::VALUE_CHANGED, triggerArgs::getSlider2DArgs(x, 1 - x, 7));
    }
    benchmark::DoNotOptimize(sink->received);
    actionServices::setCommandSink(nullptr);
}
BENCHMARK(Pad2DValueChange)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
