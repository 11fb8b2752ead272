// The multi-position switch: one visible position at a time; a tap on it selects the next,
// and the selection runs the positions' own action blocks.
#pragma once

#include "actions/IUpdatable.h"
#include "controls/MultiSwitchProject.h"
#include "documents/templateCtrl.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/PointerEvent.h"
#include "engine/Signal.h"

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

class DragPanel;
class MultiSwitchPsotionScript;

namespace engine {
class RectTransform;
class SceneObject;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine

// On the switch's root. Positions are children of multiSwitchPosListRT; a position's number
// is its sibling index + 1. Every request for a position reaches each position once, in the
// order in which they started listening (sibling order for a loaded switch).
//
// Updates: NoisyUpdate with updateBool1 true selects position updateInt1 as a tap would
// (its block runs); SilentUpdate with updateBool1 true only shows it. Numbers that no
// position has are ignored, so a switch never ends with nothing to tap.
//
// Ten frames after a project load (or after the switch starts in a loaded project) position
// 1 is selected noisily, once however both come. A palette entry with at most one position
// gets two numbered ones on its first frame. A placed position that goes shows the next one
// when it was the visible one; the last one takes the switch with it a frame later.
//
// Main thread only.
class MultiSwitchRenderer : public engine::Component, public networkLayer::IUpdatable {
public:
    int activeSwitchNum { 1 };
    bool MSasToggleGroupe { true };
    // Set in the object template.
    engine::Handle<engine::RectTransform> multiSwitchPosListRT;
    engine::Handle<DragPanel> dragPanelScript;
    bool isMSRBeingDestroyed { false };

    // (position, noisy): every position answers with TiggerSwitch.
    engine::Signal<int, bool> OnSwitchNewPosRequest;

    // Selects the next position, wrapping after the last.
    void OnPointerDownMR();
    // Raises OnSwitchNewPosRequest, after every position below the list is listening.
    void requestPosition(int position, bool noisy);
    int positionCount() const;
    // activeSwitchNum := the number of the position shown now (unchanged when none is).
    void followShownPosition();
    // Switches toggle-group mode. Leaving it releases the position held pressed (RELEASED
    // through its block, which waits while edit mode is on), so the PC does not keep it down.
    void setToggleGroup(bool on);

    void SilentUpdate(const networkLayer::UpdatableArgs& args) override;
    void NoisyUpdate(const networkLayer::UpdatableArgs& args) override;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    struct Layout {
        glm::vec2 anchorMin, anchorMax, offsetMin, offsetMax, pivot;
    };
    bool validPosition(int position) const { return position >= 1 && position <= positionCount(); }
    // Ten frames after a load, position 1 is selected and run.
    void selectFirstLater();
    void fillPaletteEntry();
    // activeSwitchNum names the visible position again after positions came or went.
    void renumberLater();

    void keepDragAreaLayout();

    engine::ScopedConnection loadedConnection;
    std::optional<Layout> dragAreaLayout;
    bool firstSelectionPending { false };

    friend class MultiSwitchPsotionScript;
};

// On each position's root. Hidden positions never run a frame, so the switch wires them up
// (attach) before its first request as well as on their own first frame.
class MultiSwitchPsotionScript : public engine::Component, public engine::PointerDownHandler {
public:
    engine::Handle<MultiSwitchRenderer> MSR;
    std::shared_ptr<networkLayer::templateCtrl> ctrlData;
    // Set in the object template.
    engine::Handle<engine::ui::Image> MSPImage;
    engine::Handle<engine::ui::Text> MSPText;
    engine::Handle<DragPanel> DP;
    bool buttonPressed { false };
    bool repeatPressedTrigger { false };
    float repeatPressedTriggerDelay { 0.04f };
    float rPTDRemainigTime { 0 };

    // Shows the position when it is `SwitchPosition` and hides it otherwise; a noisy call
    // outside edit mode runs its block (toggle-group: PRESSED for the selected one, RELEASED
    // for the one pressed before; momentary: PRESSED, RELEASED five frames later).
    void TiggerSwitch(int SwitchPosition, bool noisyUpdate);
    int positionNumber() const;
    // The first-frame steps; once.
    void attach();

    void start() override;
    void update() override;
    void onDestroy() override;
    // Handed to the switch; in edit mode also to the switch's Edit (assignment, context menu),
    // and a secondary-button press there does not cycle.
    void onPointerDown(engine::PointerEvent& event) override;

private:
    void onDroppedAsControl(bool dropped);

    bool attached { false };
    std::vector<engine::ScopedConnection> connections;
};
