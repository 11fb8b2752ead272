// The safety button's section of the property window: locking, delay, colours and images.
#pragma once

#include "editmode/IPropertySections.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine::ui {
class Image;
class InputField;
class Toggle;
} // namespace engine::ui
class SafetyButton;
class ResourcesManager;

// On the window's "safetybuttonED" section; edits the first SafetyButton of the selected
// control, held by handle in editedGO until the next Init. The delay is in seconds, written
// and read in the device's culture; text that does not parse changes nothing. Main thread.
class SafetyButtonEditData : public engine::Component, public editmode::IPropertySection {
public:
    engine::Handle<engine::ui::Toggle> autoLock, oneClickLock;
    engine::Handle<engine::ui::InputField> autoLockDelayInputField;
    engine::Handle<engine::ui::Image> handleColor, unlockedColor, lockedColor;
    engine::Handle<ResourcesManager> RM;

    static inline engine::Handle<SafetyButton> editedGO;

    void start() override;

    void Init(networkLayer::ctrlType type) override;
    void SetAutoLockToggle();
    void SetOneClickLock();
    void SetAutoLockDelay();
    void SetColorHandle();
    void SetColorUnlocked();
    void SetColorLocked();
    void ImageSwapHandle();
    void ImageSwapButton();

private:
    ResourcesManager* picker();
    static engine::ui::Image* handleImage();
};
