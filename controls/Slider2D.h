// The 2D pad's settings and position, with the rest point the spring brings the handle to.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

#include <glm/glm.hpp>

// Sits on the pad, a direct child of the control's object; the pad's first child carries
// the handle. Controls placed on the pad go into thirdAxisPanel.
class Slider2D : public engine::Component {
public:
    float springForce { 0 };
    bool autoCenterOnClickX { false };
    bool autoCenterOnClickY { false };
    bool slidingPanelOn { false };
    // The pad's current position on each axis, 0 to 1.
    float positionX { 0.5f };
    float positionY { 0.5f };
    float positionZ { 0.5f };
    // Set in the object template.
    engine::Handle<engine::SceneObject> thirdAxisPanel;

    // The screens show the sliding panel while a load lays the controls out, and hide it after.
    void forceDisplayOfSlidingPanel()
    {
        if (auto* p = thirdAxisPanel.get())
            p->setActive(true);
    }
    void forceHidingOfSlidingPanel()
    {
        if (auto* p = thirdAxisPanel.get())
            p->setActive(false);
    }

    bool springToCenter() const { return springToCenter_; }
    // Stores the flag; turning the spring on means the handle must travel to its rest point
    // again, and a running update starts over.
    void setSpringToCenter(bool value);
    // The rest point across and up, 0 to 1 (1 is the top). A change of more than 0.001
    // sends the handle back to the new point.
    float springCenterX() const { return springCenterX_; }
    void setSpringCenterX(float value);
    float springCenterY() const { return springCenterY_; }
    void setSpringCenterY(float value);

    // Where the handle's centre rests, relative to the pad's centre, in the pad's units.
    glm::vec2 restPosition() const { return restPosition_; }
    bool atCentre() const { return atCentre_; }
    bool updating() const { return updating_; }

private:
    void setSpringCenter(float& field, float value);
    void recomputeRestPosition();

    bool springToCenter_ { false };
    float springCenterX_ { 0.5f };
    float springCenterY_ { 0.5f };
    glm::vec2 restPosition_ { 0.0f };
    bool atCentre_ { false };
    bool updating_ { false };
};
