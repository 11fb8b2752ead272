// Marks a text control; its server updates set the first text widget of the control.
#pragma once

#include "engine/Component.h"

class textExtendedFunctions : public engine::Component { };
