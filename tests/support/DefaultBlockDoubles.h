// Doubles for the seams a default action block reaches: joystick outputs, the block holder, the picker.
#pragma once

#include "actions/IActionBlockHolder.h"
#include "actions/IJoystickAllocator.h"
#include "actions/ISelectorDialog.h"
#include "actions/model/actionBlock.h"

#include <algorithm>
#include <map>

namespace testsupport {

// Hands out joystick 1's outputs in order (buttons from 1, axes from X, hats from 1) until
// `buttonsLeft`, `axesLeft` or `hatsLeft` run out; records every call.
class CountingJoystickAllocator : public networkLayer::IJoystickAllocator {
public:
    std::int32_t buttonsLeft = 128, axesLeft = 8, hatsLeft = 4;
    struct call {
        std::int32_t buttons, axes, hats;
        bool operator==(const call&) const = default;
    };
    std::vector<call> calls;

    std::vector<controlBlock> getAndUseFirstUnusedJoyCtrl(
        std::int32_t buttons, std::int32_t axes, std::int32_t hats) override
    {
        calls.push_back({ buttons, axes, hats });
        std::vector<controlBlock> out;
        for (std::int32_t k = 0; k < buttons && buttonsLeft > 0; ++k, --buttonsLeft)
            out.push_back({ 1, nextButton++, networkLayer::axis::NULL_, 0 });
        for (std::int32_t k = 0; k < axes && axesLeft > 0; ++k, --axesLeft)
            out.push_back({ 1, 0, networkLayer::axis(nextAxis++), 0 });
        for (std::int32_t k = 0; k < hats && hatsLeft > 0; ++k, --hatsLeft)
            out.push_back({ 1, 0, networkLayer::axis::NULL_, nextHat++ });
        return out;
    }

private:
    std::int32_t nextButton = 1, nextAxis = 1, nextHat = 1;
};

// The project's blocks by ID, with the identifier counter.
class MapBlockHolder : public networkLayer::IActionBlockHolder {
public:
    std::int32_t nextID = 0;
    std::map<std::int32_t, std::shared_ptr<networkLayer::actionBlock>> blocks;
    int updates = 0;

    std::int32_t getNewActionBlockID() override { return nextID++; }
    std::shared_ptr<networkLayer::actionBlock> getActionBlock(std::int32_t ID) override
    {
        auto it = blocks.find(ID);
        return it == blocks.end() ? nullptr : it->second;
    }
    void updateActionBlock(std::shared_ptr<networkLayer::actionBlock> block) override
    {
        ++updates;
        blocks[block->ID] = std::move(block);
    }
};

// Keeps the last request; the test answers it (or cancels by dropping it).
class ScriptedSelector : public networkLayer::ISelectorDialog {
public:
    std::string title;
    std::vector<std::string> entries;
    std::function<void(const std::vector<std::string>&)> callback;
    int opened = 0;

    void loadSelector(const std::string& titleArg, const std::vector<std::string>& entriesArg,
        std::function<void(const std::vector<std::string>&)> callbackArg, selectionMode) override
    {
        ++opened;
        title = titleArg;
        entries = entriesArg;
        callback = std::move(callbackArg);
    }
    void choose(const std::string& entry) { callback({ entry }); }
};

} // namespace testsupport
