// Marks a screen object: in edit mode, dragged controls may be moved onto it.
#pragma once

#include "engine/Component.h"

class DragSetScreen : public engine::Component { };
