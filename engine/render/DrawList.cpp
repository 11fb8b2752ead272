// Collecting one frame's draw commands, with nested clips and canvas sorting orders.
#include "engine/render/DrawList.h"

#include <algorithm>
#include <glm/common.hpp>

namespace engine::render {

// Collects a frame as typed payload vectors plus one list of small commands that point into them
// by index. Each add stores its payload first; push then stamps the command with the clip and
// sorting order on top of their stacks at that moment, so a canvas or clip must be opened before
// the widgets it covers. Clearing drops payloads, commands and both stacks together, because an
// index from one frame means nothing in the next.
void DrawList::clear()
{
    commands_.clear();
    quads_.clear();
    sliced_.clear();
    texts_.clear();
    clips_.clear();
    clipStack_.clear();
    canvasStack_.clear();
}

void DrawList::beginCanvas(int sortingOrder)
{
    canvasStack_.push_back(sortingOrder);
}

void DrawList::endCanvas()
{
    if (!canvasStack_.empty())
        canvasStack_.pop_back();
}

void DrawList::pushClip(const Rect& rect)
{
    Rect clipped = rect;
    if (!clipStack_.empty()) {
        // This reference is read before the push_back below, which may reallocate clips_ and leave
        // it dangling.
        const Rect& outer = clips_[static_cast<std::size_t>(clipStack_.back())];
        clipped.min = glm::max(clipped.min, outer.min);
        clipped.max = glm::min(clipped.max, outer.max);
    }
    // An empty intersection stays as an empty rect, so everything inside it is culled.
    clipped.max = glm::max(clipped.max, clipped.min);
    clips_.push_back(clipped);
    // Popping shrinks only this stack. The rect itself stays in clips_, since commands already
    // emitted refer to it by index.
    clipStack_.push_back(static_cast<std::int32_t>(clips_.size() - 1));
}

void DrawList::popClip()
{
    if (!clipStack_.empty())
        clipStack_.pop_back();
}

void DrawList::push(Kind kind, std::uint32_t index)
{
    commands_.push_back(Command {
        kind,
        index,
        clipStack_.empty() ? -1 : clipStack_.back(),
        canvasStack_.empty() ? 0 : canvasStack_.back(),
        static_cast<std::uint32_t>(commands_.size()),
    });
}

void DrawList::add(const Quad& quad)
{
    quads_.push_back(quad);
    push(Kind::Quad, static_cast<std::uint32_t>(quads_.size() - 1));
}

void DrawList::add(const SlicedQuad& quad)
{
    sliced_.push_back(quad);
    push(Kind::Sliced, static_cast<std::uint32_t>(sliced_.size() - 1));
}

void DrawList::add(TextRun run)
{
    texts_.push_back(std::move(run));
    push(Kind::Text, static_cast<std::uint32_t>(texts_.size() - 1));
}

void DrawList::fillRect(const Rect& rect, const Color& color)
{
    Quad quad;
    quad.corners = cornersOf(rect);
    quad.color = color;
    add(quad);
}

std::vector<DrawList::Command> DrawList::sortedCommands() const
{
    std::vector<Command> sorted = commands_;
    // Only the sorting order is compared, so stability keeps emission order within a canvas order:
    // 5, 0, 5 becomes 0, then the two fives as emitted.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const Command& a, const Command& b) { return a.sortingOrder < b.sortingOrder; });
    return sorted;
}

std::array<glm::vec2, 4> cornersOf(const Rect& rect)
{
    return { rect.min, glm::vec2(rect.max.x, rect.min.y), rect.max, glm::vec2(rect.min.x, rect.max.y) };
}

} // namespace engine::render
