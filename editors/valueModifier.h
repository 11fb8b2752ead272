// One row of the axis-curve editor: the values of one curve of the chain, in percent.
#pragma once

#include "actions/model/IValueModifier.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

#include <functional>
#include <string>

namespace networkLayer {
class linearValueModifier;
class cubicValueModifier;
class deadZoneValueModifier;
class invertAxisZoneValueModifier;
} // namespace networkLayer

namespace editors {

// Made from PrefabManager::PanelValueModifier by the axis-curve editor, one per curve of
// the chain shown. Values show as whole percentages, the power factors as plain numbers.
// A percentage that parses is clamped to 0..100 and a power factor to 0..10 (its text may
// carry the device culture's decimal separator); text that does not parse is ignored and
// stays in the field. Every accepted edit changes the curve in place, rewrites the fields
// it changed and asks for one redraw. The lock toggles tie pairs of values together and
// are read when a value is edited.
//
// The chain owns its curves, and the editor may free them while this row still lives to
// the frame's end: before each edit the row asks `inChain` whether its curve is still
// there (by identity) and does nothing when it is not. Main thread only.
class valueModifier : public engine::Component {
public:
    using Callback = std::function<void()>;
    using ModifierCallback = std::function<void(networkLayer::IValueModifier*)>;
    using Presence = std::function<bool(const networkLayer::IValueModifier*)>;

    networkLayer::IValueModifier* IVM { nullptr };
    networkLayer::linearValueModifier* LVM { nullptr };
    networkLayer::cubicValueModifier* CVM { nullptr };
    networkLayer::deadZoneValueModifier* DZVM { nullptr };
    networkLayer::invertAxisZoneValueModifier* IZVM { nullptr };
    Callback resetGraphCallback;
    ModifierCallback addCallback;
    ModifierCallback removeCallback;
    ModifierCallback moveUpCallback;
    ModifierCallback moveDownCallback;
    Presence inChain;
    bool loading { false };

    engine::Handle<engine::SceneObject> PanelActiveZoneValues;
    engine::Handle<engine::SceneObject> InputFieldActiveLow;
    engine::Handle<engine::SceneObject> InputFieldActiveHigh;
    engine::Handle<engine::SceneObject> ToggleLockActiveZone;
    engine::Handle<engine::SceneObject> PanelRangeZone;
    engine::Handle<engine::SceneObject> InputFieldRangeLow;
    engine::Handle<engine::SceneObject> InputFieldRangeHigh;
    engine::Handle<engine::SceneObject> ToggleLockRangeZone;
    engine::Handle<engine::SceneObject> PanelDeadLevel;
    engine::Handle<engine::SceneObject> InputFieldDeadLevel;
    engine::Handle<engine::SceneObject> PanelOffsetZone;
    engine::Handle<engine::SceneObject> InputFieldXOffset;
    engine::Handle<engine::SceneObject> InputFieldYOffset;
    engine::Handle<engine::SceneObject> ToggleLockOffsetZone;
    engine::Handle<engine::SceneObject> PanelPowerFactorZone;
    engine::Handle<engine::SceneObject> InputFieldPowerFactorLow;
    engine::Handle<engine::SceneObject> InputFieldPowerFactorHigh;
    engine::Handle<engine::SceneObject> ToggleLockPowerFactor;
    engine::Handle<engine::SceneObject> TextModifierType;

    // `inChain` may be empty: the curve then always counts as present.
    void LoadPanel(networkLayer::IValueModifier* IVMArg, Callback resetGraphCallbackArg,
        ModifierCallback removeCallbackArg, ModifierCallback addCallbackArg,
        ModifierCallback moveUpCallbackArg, ModifierCallback moveDownCallbackArg, Presence inChainArg = {});

    void ActiveLowChanged(const std::string& text);
    void ActiveHighChanged(const std::string& text);
    void RangeLowChanged(const std::string& text);
    void RangeHighChanged(const std::string& text);
    void DeadLevelChanged(const std::string& text);
    void XOffsetChanged(const std::string& text);
    void YOffsetChanged(const std::string& text);
    void PowerFactorLowChanged(const std::string& text);
    void PowerFactorHighChanged(const std::string& text);

    void AddClick();
    void RemoveClick();
    void moveUpClick();
    void moveDownClick();

private:
    enum class Percent { ActiveLow, ActiveHigh, RangeLow, RangeHigh, DeadLevel, XOffset, YOffset };
    networkLayer::IValueModifier* live() const;
    void percentChanged(Percent which, const std::string& text);
    void powerFactorChanged(bool low, const std::string& text);
    bool locked(const engine::Handle<engine::SceneObject>& toggle) const;
};

} // namespace editors
