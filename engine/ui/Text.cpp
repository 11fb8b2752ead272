// Text settings, cached layout and drawing.
#include "engine/ui/Text.h"

#include "engine/ui/LayoutRebuilder.h"

#include <cmath>

namespace engine::ui {

Text::Text()
{
    setColor({ 0.196f, 0.196f, 0.196f, 1.0f });
}

void Text::changed()
{
    layout_.reset();
    preferredWidth_.reset();
    preferredHeight_.reset();
    markForRedraw();
    // A text that is not enabled takes no part in layout, and onEnable comes back here: a
    // row built from a template sets its label half a dozen times before it is enabled.
    if (!isActiveAndEnabled())
        return;
    if (object())
        if (auto* rt = object()->rectTransform())
            LayoutRebuilder::markLayoutForRebuild(*rt);
}

void Text::setText(std::string value)
{
    if (value == text_)
        return;
    text_ = std::move(value);
    changed();
}

void Text::setSettings(const TextSettings& s)
{
    settings_ = s;
    changed();
}

#define TARVIC_TEXT_SETTER(Name, field, Type)                                                                \
    void Text::Name(Type value)                                                                              \
    {                                                                                                        \
        if (settings_.field == value)                                                                        \
            return;                                                                                          \
        settings_.field = std::move(value);                                                                  \
        changed();                                                                                           \
    }
TARVIC_TEXT_SETTER(setFont, font, std::string)
TARVIC_TEXT_SETTER(setFontStyle, style, FontStyle)
TARVIC_TEXT_SETTER(setFontSize, size, int32_t)
TARVIC_TEXT_SETTER(setLineSpacing, lineSpacing, float)
TARVIC_TEXT_SETTER(setSupportRichText, richText, bool)
TARVIC_TEXT_SETTER(setAlignment, alignment, TextAnchor)
TARVIC_TEXT_SETTER(setHorizontalOverflow, horizontalOverflow, HorizontalWrapMode)
TARVIC_TEXT_SETTER(setVerticalOverflow, verticalOverflow, VerticalWrapMode)
TARVIC_TEXT_SETTER(setResizeTextForBestFit, bestFit, bool)
TARVIC_TEXT_SETTER(setResizeTextMinSize, bestFitMin, int32_t)
TARVIC_TEXT_SETTER(setResizeTextMaxSize, bestFitMax, int32_t)
#undef TARVIC_TEXT_SETTER

const TextLayoutResult& Text::layout()
{
    auto* rt = object()->rectTransform();
    return layoutFor(rt ? rt->rect().size : glm::vec2(0));
}

const TextLayoutResult& Text::layoutFor(glm::vec2 size)
{
    if (!layout_ || size != layoutSize_) {
        layout_ = layoutText(text_, settings_, size.x, size.y);
        layoutSize_ = size;
    }
    return *layout_;
}

float Text::preferredWidth()
{
    return preferredWidthCached();
}

float Text::preferredHeight()
{
    auto* rt = object()->rectTransform();
    return preferredHeightAt(rt ? rt->rect().size.x : 0);
}

float Text::preferredWidthCached() const
{
    if (!preferredWidth_)
        preferredWidth_ = preferredTextWidth(text_, settings_);
    return *preferredWidth_;
}

float Text::preferredHeightAt(float width) const
{
    if (!preferredHeight_ || preferredHeight_->first != width)
        preferredHeight_ = std::make_pair(width, preferredTextHeight(text_, settings_, width));
    return preferredHeight_->second;
}

void Text::emit(engine::render::DrawList& list, const DrawContext& context)
{
    auto* rt = object()->rectTransform();
    if (!rt)
        return;
    const engine::Rect r = drawingRect(context);
    const TextLayoutResult& l = layoutFor(r.size);
    if (l.lines.empty())
        return;
    const glm::mat4 m = drawingMatrix(context);
    const glm::vec2 origin(m * glm::vec4(0, 0, 0, 1));
    const glm::vec2 xAxis(m * glm::vec4(1, 0, 0, 0));
    const float scale = glm::length(xAxis);
    if (!std::isfinite(scale) || scale <= 0)
        return;

    engine::render::TextRun run;
    run.font = settings_.font;
    run.pixelSize = static_cast<int>(std::lround(static_cast<float>(l.fontSize) * scale));
    run.style = static_cast<engine::render::FontStyle>(static_cast<int>(settings_.style));
    run.color = drawnColor(context);
    run.rotation = std::atan2(xAxis.y, xAxis.x);
    run.pivot = origin;
    for (const TextLine& line : l.lines) {
        // Baselines are given unrotated about the pivot; the run turns them all at once.
        const glm::vec2 local(r.min.x + line.x, r.max().y - line.y - l.ascent);
        run.lines.push_back({ line.text, origin + local * scale });
    }
    list.add(std::move(run));
}

// Every text in a rebuilt subtree is asked for its input, whether or not a group or fitter
// reads it: a list of a thousand labels placed by hand would shape each one twice per
// rebuild. The sweep only takes note (the width, for the height), and the text is shaped
// when its sizes are read, with the caches above.
void Text::calculateLayoutInputHorizontal()
{
    horizontalCalculated_ = true;
}

void Text::calculateLayoutInputVertical()
{
    auto* rt = object()->rectTransform();
    verticalWidth_ = rt ? rt->rect().size.x : 0;
}

LayoutSizes Text::layoutSizes(int axis) const
{
    if (axis == 0)
        return horizontalCalculated_ ? LayoutSizes { 0, preferredWidthCached(), -1 } : LayoutSizes {};
    return verticalWidth_ ? LayoutSizes { 0, preferredHeightAt(*verticalWidth_), -1 } : LayoutSizes {};
}

void Text::onEnable()
{
    Graphic::onEnable();
    // The measurements depend only on the string and the settings, and every change to
    // those clears them; a text shown again keeps them, so a large list re-shows without
    // measuring every row anew. Its size may still have moved, so the layout looks again.
    markForRedraw();
    if (auto* rt = object()->rectTransform())
        LayoutRebuilder::markLayoutForRebuild(*rt);
}

void Text::onRectTransformDimensionsChange()
{
    layout_.reset();
}

} // namespace engine::ui
