// The sprite type as the UI sees it, next to the rect-transform types.
#pragma once

// engine/gfx/Sprite.h and engine/RectTransform.h each define an engine::Rect of their own.
// Until one of them is renamed, the UI reads the sprite's rectangle as engine::SpriteRect;
// the two have no common use, and the UI never constructs a Sprite from a rectangle (the
// constructor's symbol names the original type). Everything the sprite header pulls in is
// included first so the rename touches that header alone.
#include "engine/RectTransform.h"
#include "engine/gfx/Texture2D.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

#define Rect SpriteRect
#include "engine/gfx/Sprite.h"
#undef Rect
