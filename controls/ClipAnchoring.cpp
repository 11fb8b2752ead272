// The placement table shared by the video and animated-WebP widgets.
#include "controls/ClipAnchoring.h"

// Both functions write one rectangle and one set of flags. setClipAnchor picks a row of a fixed
// table and hands it to anchorClipRect, which clears all four flags first, so the caller can set
// its own flag only after that call. The fitter stays off while anchors and offsets change and
// comes back on only when asked.
void anchorClipRect(ClipAnchorFlags& flags, glm::vec2 max, glm::vec2 min, bool enableAspectRatioFiter,
    engine::ui::AspectRatioFitter* fitter, engine::RectTransform* rect)
{
    flags = ClipAnchorFlags {};
    if (fitter)
        fitter->setEnabled(false);
    if (rect) {
        rect->setAnchorMax(max);
        rect->setAnchorMin(min);
        rect->setOffsetMin({ 0.0f, 0.0f });
        rect->setOffsetMax({ 0.0f, 0.0f });
    }
    if (fitter && enableAspectRatioFiter)
        fitter->setEnabled(true);
}

void setClipAnchor(ClipAnchorFlags& flags, ClipAnchor which, bool value,
    engine::ui::AspectRatioFitter* fitter, engine::RectTransform* rect)
{
    bool* own = which == ClipAnchor::Left ? &flags.left
        : which == ClipAnchor::Centre     ? &flags.centre
        : which == ClipAnchor::Right      ? &flags.right
                                          : &flags.strech;
    // With false the rectangle and fitter keep their last placement, so a run of four setters is
    // not undone by its false values.
    if (!value) {
        *own = false;
        return;
    }
    using engine::ui::AspectMode;
    struct Place {
        bool fitterOn;
        AspectMode mode;
        glm::vec2 min;
        glm::vec2 max;
    };
    static constexpr Place places[] = {
        { true, AspectMode::WidthControlsHeight, { 0.0f, 0.0f }, { 0.3f, 1.0f } },
        { true, AspectMode::HeightControlsWidth, { 0.0f, 0.0f }, { 1.0f, 1.0f } },
        { true, AspectMode::WidthControlsHeight, { 0.7f, 0.0f }, { 1.0f, 1.0f } },
        { false, AspectMode::HeightControlsWidth, { 0.0f, 0.0f }, { 1.0f, 1.0f } },
    };
    // The enum value is the row index, so the rows must keep the enum's order: Right is index 2
    // and covers 0.7 to 1.0 of the width.
    const Place& place = places[static_cast<int>(which)];
    if (fitter) {
        fitter->setEnabled(true);
        fitter->setAspectMode(place.mode);
    }
    anchorClipRect(flags, place.max, place.min, place.fitterOn, fitter, rect);
    *own = true;
}
