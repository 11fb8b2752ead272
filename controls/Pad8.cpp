// The eight-way pad's sectors, reports, auto-centre and spring.
#include "controls/Pad8.h"

#include "controls/Edit.h"
#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/ui/LayoutElement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The held directions of each sector, in report order.
const std::vector<int> kSectorDirections[]
    = { {}, { 1 }, { 1, 2 }, { 2 }, { 2, 3 }, { 3 }, { 3, 4 }, { 4 }, { 4, 1 } };

bool contains(const std::vector<int>& list, int v)
{
    return std::find(list.begin(), list.end(), v) != list.end();
}

} // namespace

int Pad8::sectorOf(float a)
{
    if ((a > 337.5f && a <= 360.0f) || (a >= 0.0f && a <= 22.5f))
        return 1;
    for (int sector = 2; sector <= 8; ++sector) {
        const float upper = 22.5f + 45.0f * static_cast<float>(sector - 1);
        if (a > upper - 45.0f && a <= upper)
            return sector;
    }
    return 0;
}

glm::vec2 Pad8::handlePosition() const
{
    return controls::partPosition(handleRectTransform.get());
}

void Pad8::placeHandle(glm::vec2 p)
{
    controls::placePart(handleRectTransform.get(), p);
}

void Pad8::placeMiddle(glm::vec2 p)
{
    controls::placePart(middleRectrans.get(), p);
}

glm::vec2 Pad8::restingMiddle() const
{
    // The control's height for y: the width for both would put a pad that is not square off
    // its middle.
    const glm::vec2 size = rectTransform()->size();
    return { size.x * 0.5f, -size.y * 0.5f };
}

void Pad8::start()
{
    if (engine::SceneObject* parent = object()->parent())
        if (engine::SceneObject* grandparent = parent->parent())
            layoutElement = grandparent->getComponent<engine::ui::LayoutElement>();
    controls::blockRaysUnlessPaletteEntry(*this, canvasGroup.get());
}

void Pad8::sizeChange()
{
    halfHeight = middleRectrans ? middleRectrans->size().y * 0.5f : 0.0f;
    newpos = glm::vec2(0.0f);
    placeHandle(newpos);
    halfHandleHeight = handleRectTransform ? handleRectTransform->size().y * 0.5f : 0.0f;
    // The template placed the middle for its own size; a pad loaded or resized to another
    // would otherwise take its first press off-centre (a tap in the middle read as a
    // diagonal). A held pad keeps the middle under the finger until it is let go.
    if (!hold.held())
        placeMiddle(restingMiddle());
    controls::setPreferredSize(layoutElement.get(),
        controls::isPaletteEntry(*this) ? rectTransform()->size() : glm::vec2(0.0f, 50.0f));
}

void Pad8::onRectTransformDimensionsChange()
{
    if (sizes.sizeChanged(controls::dragPanelActive(*this)))
        sizeChange();
}

void Pad8::onParentChanged()
{
    if (sizes.parentChanged())
        sizeChange();
}

void Pad8::KeyManagerPad8(int Activecase)
{
    if (Activecase != OldActiveCase) {
        // Copies: a listener may press or release the pad again.
        const std::vector<int> down = buttonDownList, wanted = reqButtonDownList;
        buttonDownList = wanted;
        for (int d : down)
            if (!contains(wanted, d))
                OnPad8Change.emit(d + 10);
        for (int d : wanted)
            if (!contains(down, d))
                OnPad8Change.emit(d);
    }
    OldActiveCase = Activecase;
}

void Pad8::PlaceCursor(const engine::PointerEvent& event)
{
    engine::RectTransform* middle = middleRectrans.get();
    if (!middle)
        return;
    const auto local = middle->screenPointToLocalPoint(event.position);
    if (!local)
        return;
    const glm::vec2 p = *local;
    const float d = glm::length(p);
    const float reach = std::max(halfHeight - halfHandleHeight, 0.0f);
    newpos = d > reach && d > 0 ? p * (reach / d) : p;
    const double length = glm::length(glm::dvec2(newpos));
    const double cosine = length > 0 ? std::clamp(static_cast<double>(newpos.y) / length, -1.0, 1.0) : 1.0;
    float a = static_cast<float>(std::acos(cosine) / std::numbers::pi * 180.0);
    if (newpos.x < 0)
        a = 360.0f - a;
    angle = a;
    if (const int sector = sectorOf(a)) {
        reqButtonDownList = kSectorDirections[sector];
        KeyManagerPad8(sector);
    }
    placeHandle(newpos);
    atCenter = false;
}

void Pad8::onPointerDown(engine::PointerEvent& event)
{
    if (Edit::editMode)
        return;
    if (hold.press(event.pointerId)) {
        updating = false;
        if (autocenter) {
            if (engine::RectTransform* middle = middleRectrans.get()) {
                const auto q = middle->screenPointToLocalPoint(event.position);
                const glm::vec2 margin = (rectTransform()->size() - middle->size()) * 0.5f;
                const glm::vec2 B = restingMiddle();
                // The finger's place on the control: the middle's centre goes under it. (The
                // middle rests at B, except on a pad resized since its last release.)
                if (q && std::fabs(q->x) <= margin.x && std::fabs(q->y) <= margin.y)
                    placeMiddle(*q + glm::vec2(middle->transform().localPosition()));
                else
                    placeMiddle(B);
            }
        }
        PlaceCursor(event);
    }
}

void Pad8::onDrag(engine::PointerEvent& event)
{
    if (!Edit::editMode && hold.follows(event.pointerId))
        PlaceCursor(event);
}

void Pad8::onPointerUp(engine::PointerEvent&)
{
    if (!Edit::editMode && hold.release())
        letGo();
}

void Pad8::letGo()
{
    angle = -1;
    reqButtonDownList.clear();
    KeyManagerPad8(0);
    placeMiddle(restingMiddle());
}

void Pad8::onDisable()
{
    if (!hold.held())
        return;
    hold.reset();
    letGo();
}

void Pad8::update()
{
    if (sizes.due())
        sizeChange();
    if (engine::Engine* e = engine(); e && hold.lostRelease(e->input()))
        letGo();
    if (springToCenter && !updating && !hold.held() && !atCenter) {
        const glm::vec2 p = glm::mix(handlePosition(), glm::vec2(0.0f),
            controls::springStep(springForce, controls::frameSeconds(*this)));
        if (glm::length(p) <= 0.1f) {
            placeHandle(glm::vec2(0.0f));
            atCenter = true;
        } else {
            placeHandle(p);
        }
    }
    if (hold.held() || (springToCenter && !atCenter))
        requestFrames();
}
