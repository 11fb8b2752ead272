// The axis-curve editor: the three curve chains of the macro editor's copy of a block.
#pragma once

#include "actions/model/actionBlock.h"
#include "documents/templateCtrl.h"
#include "editors/IActionSubWindows.h"
#include "editors/OwnedWindows.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <vector>

namespace engine::ui {
class Image;
}

namespace editors {

class valueModifier;

// Made from PrefabManager::AxisValueModifierShadingPanel and loaded once. The axis toggles
// choose the chain shown (the first that is on); its curves are rows that edit the block's
// own curves. The window keeps an XML snapshot of each chain from opening, and Cancel reads
// all three back as new curves. Adding, removing and moving rebuild the rows; adds stop at
// actionBlock::maxModifiersPerAxis with a log line, and an add after a curve that has left
// the chain adds nothing. The plot of the chosen chain is redrawn at most once per frame,
// on the frame after a request (a request asks for that frame). Main thread only.
class AxisValueModifiers : public engine::Component, public IAxisCurveWindow {
public:
    using Chain = std::vector<std::unique_ptr<networkLayer::IValueModifier>>;

    std::shared_ptr<networkLayer::actionBlock> AB;
    std::shared_ptr<const networkLayer::templateCtrl> ctrl;
    std::unique_ptr<pugi::xml_document> oldIVM1;
    std::unique_ptr<pugi::xml_document> oldIVM2;
    std::unique_ptr<pugi::xml_document> oldIVM3;
    Chain* IVMListToUse { nullptr };
    engine::Handle<engine::SceneObject> ContentPanel;
    engine::Handle<engine::SceneObject> ImageAxisPlot;
    engine::Handle<engine::ui::Image> ImageAxisPlotImage;
    engine::Handle<engine::SceneObject> ToggleAxis1;
    engine::Handle<engine::SceneObject> ToggleAxis2;
    engine::Handle<engine::SceneObject> ToggleAxis3;
    bool updateTexture { true };

    void LoadWindow(std::shared_ptr<networkLayer::actionBlock> ABArg,
        std::shared_ptr<const networkLayer::templateCtrl> ctrlArg) override;
    void ResetControl();
    void Clear();
    void ToggleAxisChanged(bool value);
    void updateGraph();
    void AddIVM(const networkLayer::IValueModifier* ivm);
    void AddClick();
    void RemoveIVM(const networkLayer::IValueModifier* ivm);
    void moveUpIVM(const networkLayer::IValueModifier* ivm);
    void moveDownIVM(const networkLayer::IValueModifier* ivm);
    void OKClick();
    void CancelClick();

    // The chain of the first axis toggle that is on, or null.
    Chain* chosenChain() const;
    // The rows of the current build, in order.
    std::vector<valueModifier*> rows() const;
    // Draws the plot now at the plot area's size.
    void redrawPlot();
    // Whether a row of build `build` may still edit `ivm`.
    bool rowMayEdit(const networkLayer::IValueModifier* ivm, std::uint64_t build) const;

    void start() override;
    void update() override;
    // A new size of the window resizes the plot area: the plot is drawn again at its size.
    void onRectTransformDimensionsChange() override;
    // The add picker still open goes with the window, however the window is closed.
    void onDestroy() override { owned_.closeAll(); }

private:
    void close();
    OwnedWindows owned_;
    // The modifier chosen in the add picker, put after `after` (at the top for null).
    void insertModifier(const networkLayer::IValueModifier* after, const std::string& entry);
    std::uint64_t build_ { 0 };
    bool closed_ { false };
    bool fitPending_ { false };
    std::vector<engine::Handle<valueModifier>> rows_;
};

} // namespace editors
