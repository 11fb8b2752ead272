// Moving a control record's clip settings into its video and animated-WebP widgets and back.
#pragma once

#include "controls/IClipResources.h"
#include "documents/templateCtrl.h"
#include "engine/SceneObject.h"

class VideoAspectRatioController;
class WebpPlayerGO;

// For the project manager when it builds (fill) or saves (write) a push or toggle button.
// Fill: each slot whose name names a clip gets it, in the order pressed, released, active
// loop, inactive loop (intros before loops for WebP); a name registered without a clip
// empties the slot, a name that names nothing leaves the slot as it is. Then the colours, then the anchoring
// in the order left, centre, right, stretch; the WebP widget is then initialised. Write: the name of each
// slot that holds a clip, the colours and the anchoring flags. The widget is the first of its kind in the
// control's tree (inactive ones included); false when there is none.
bool fillVideoWidget(
    engine::SceneObject& control, const networkLayer::templateCtrl& record, const IClipResources& clips);
bool fillWebpWidget(
    engine::SceneObject& control, const networkLayer::templateCtrl& record, const IClipResources& clips);
bool writeVideoWidget(engine::SceneObject& control, networkLayer::templateCtrl& record);
bool writeWebpWidget(engine::SceneObject& control, networkLayer::templateCtrl& record);
