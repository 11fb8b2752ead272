// A text in a rect: the string, its font settings and its cached layout.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/TextLayout.h"

#include <optional>
#include <string>

namespace engine::ui {

// Any string may be set, also huge or invalid UTF-8 from the server: layout repairs and
// bounds it (TextLayout). Rows that show names from the server turn rich text off, so a
// name with tags shows as typed. The layout is computed when first needed after a change.
class Text : public Graphic, public LayoutSource {
public:
    Text();

    const std::string& text() const { return text_; }
    void setText(std::string value);

    const TextSettings& settings() const { return settings_; }
    void setSettings(const TextSettings& settings);

    const std::string& font() const { return settings_.font; }
    void setFont(std::string name);
    FontStyle fontStyle() const { return settings_.style; }
    void setFontStyle(FontStyle style);
    int32_t fontSize() const { return settings_.size; }
    void setFontSize(int32_t size);
    float lineSpacing() const { return settings_.lineSpacing; }
    void setLineSpacing(float value);
    bool supportRichText() const { return settings_.richText; }
    void setSupportRichText(bool value);
    TextAnchor alignment() const { return settings_.alignment; }
    void setAlignment(TextAnchor value);
    HorizontalWrapMode horizontalOverflow() const { return settings_.horizontalOverflow; }
    void setHorizontalOverflow(HorizontalWrapMode value);
    VerticalWrapMode verticalOverflow() const { return settings_.verticalOverflow; }
    void setVerticalOverflow(VerticalWrapMode value);
    bool resizeTextForBestFit() const { return settings_.bestFit; }
    void setResizeTextForBestFit(bool value);
    int32_t resizeTextMinSize() const { return settings_.bestFitMin; }
    void setResizeTextMinSize(int32_t value);
    int32_t resizeTextMaxSize() const { return settings_.bestFitMax; }
    void setResizeTextMaxSize(int32_t value);

    // The lines as they are placed in the current rect.
    const TextLayoutResult& layout();
    // The layout for a rect of this size (the object's own, as layout() reads it).
    const TextLayoutResult& layoutFor(glm::vec2 size);
    float preferredWidth();
    float preferredHeight();

    void emit(engine::render::DrawList& list, const DrawContext& context) override;

    void calculateLayoutInputHorizontal() override;
    void calculateLayoutInputVertical() override;
    LayoutSizes layoutSizes(int axis) const override;

    void onEnable() override;
    void onRectTransformDimensionsChange() override;

private:
    void changed();
    float preferredWidthCached() const;
    float preferredHeightAt(float width) const;

    std::string text_;
    TextSettings settings_;
    std::optional<TextLayoutResult> layout_;
    glm::vec2 layoutSize_ { -1.0f };
    mutable std::optional<float> preferredWidth_;
    mutable std::optional<std::pair<float, float>> preferredHeight_; // (width, height)
    bool horizontalCalculated_ { false };
    std::optional<float> verticalWidth_; // the width the last vertical sweep saw
};

} // namespace engine::ui
