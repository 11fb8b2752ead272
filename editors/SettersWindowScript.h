// The setter editor: the setters of the macro editor's copy of a block, one row each.
#pragma once

#include "actions/model/actionBlock.h"
#include "editors/IActionSubWindows.h"
#include "editors/OwnedWindows.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <vector>

namespace editors {

class PanelSetterScript;

// Made from PrefabManager::SettersShadingPanel and loaded once. The rows edit the block's
// own setters; the window keeps one XML snapshot per setter from opening, and Cancel puts
// those back in their order. OK closes only while no two setters are equal, and else asks
// whether to remove the duplicates (the window stays either way). Every add, removal and
// duplicate removal rebuilds all rows; a row of an older build no longer reaches a setter.
//
// Setters of a type the editor has no name for stay as they are: an inventory setter
// compares by its tag, a type beyond it equals no other setter (so it never blocks OK)
// and goes only through its own row's Remove. Adds stop at actionBlock::maxSetters with
// a log line. Main thread only.
class SettersWindowScript : public engine::Component, public ISetterWindow {
public:
    engine::Handle<engine::SceneObject> ContentPanel;
    std::shared_ptr<networkLayer::actionBlock> AB;
    networkLayer::ctrlType CT { networkLayer::ctrlType::NULL_ };
    std::vector<std::unique_ptr<pugi::xml_document>> oldSetters;

    void loadWindow(std::shared_ptr<networkLayer::actionBlock> ABArg, networkLayer::ctrlType CTArg) override;
    void addSetter();
    // Removes every setter equal to `setterToRemove`, and the one at `own` (the row's own
    // position) in any case.
    void removeSetter(
        const networkLayer::setter& setterToRemove, std::optional<std::size_t> own = std::nullopt);
    bool checkSetters() const;
    void cleanSetters();
    void resetControl();
    void Clear();
    void OKClick();
    void CancelClick();

    // The editor's comparison of two setters, which never raises.
    static bool equalSetters(const networkLayer::setter& a, const networkLayer::setter& b);

    // The rows of the current build, in order.
    std::vector<PanelSetterScript*> rows() const;
    // The setter at `position` for a row of build `build`; null once a newer build exists.
    networkLayer::setter* setterOfBuild(std::size_t position, std::uint64_t build) const;

    // A picker or question opened for this window (by it or a row): it goes when the window
    // goes, however the window is closed.
    void trackWindow(engine::SceneObject* window) { owned_.track(window); }

    void start() override;
    void update() override;
    void onDestroy() override { owned_.closeAll(); }

private:
    void close();
    OwnedWindows owned_;
    std::uint64_t build_ { 0 };
    bool closed_ { false };
    bool fitPending_ { false };
    std::vector<engine::Handle<PanelSetterScript>> rows_;
};

} // namespace editors
