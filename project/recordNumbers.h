// Numbers from a control record that must be finite before they reach the live side.
#pragma once

#include "documents/templateCtrl.h"

namespace project {

// A number that is not finite would reach a transform, a timer, the renderer or a control's
// per-frame arithmetic: the live value stays, with one log line naming the field.
bool finiteSetting(float value, const networkLayer::templateCtrl& c, const char* field);
void setIfFinite(float& target, float value, const networkLayer::templateCtrl& c, const char* field);
// The same for a pair read as one field (an anchor's x and y): both or neither, one log line.
bool finiteSetting(float x, float y, const networkLayer::templateCtrl& c, const char* field);

} // namespace project
