// Marks the background canvas of a 3D model widget.
#pragma once

#include "engine/Component.h"

class MeshRendererBackgroundCVExtFunc : public engine::Component { };
