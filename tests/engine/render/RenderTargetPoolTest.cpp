// Render targets taken back by the pool: reuse by exact description, the idle cap, and a pool that goes
// first.
#include "engine/render/RenderTargetPool.h"

#include "tests/engine/render/GlTestSupport.h"

#include <gtest/gtest.h>

using namespace engine::render;
using engine::render::testing::GlTest;

class RenderTargetPoolTest : public GlTest {
protected:
    RenderTargetPool::Maker maker()
    {
        return [this](const RenderTextureDesc& desc) {
            ++made;
            return renderer->createRenderTexture(desc);
        };
    }
    int made = 0;
};

TEST_P(RenderTargetPoolTest, ATargetLetGoIsTakenBackOnlyForTheSameDescription)
{
    RenderTargetPool pool(maker());
    std::uint64_t first = 0;
    {
        auto target = pool.acquire({ 600, 600, true, 2 });
        ASSERT_TRUE(target);
        first = target->id();
        EXPECT_EQ(pool.idleCount(), 0u);
    }
    EXPECT_EQ(pool.idleCount(), 1u);
    EXPECT_EQ(pool.idleBytes(), RenderTargetPool::estimatedBytes({ 600, 600, true, 2 }));

    // Another size, or the same size without depth or multisampling, is a new target.
    for (RenderTextureDesc other : { RenderTextureDesc { 600, 601, true, 2 },
             RenderTextureDesc { 600, 600, false, 2 }, RenderTextureDesc { 600, 600, true, 1 } }) {
        auto target = pool.acquire(other);
        ASSERT_TRUE(target);
        EXPECT_NE(target->id(), first);
    }
    const int madeBefore = made;
    auto again = pool.acquire({ 600, 600, true, 2 });
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id(), first);
    EXPECT_EQ(made, madeBefore) << "the idle target is reused, not made anew";
    // It is still a usable target.
    EXPECT_GT(again->drawFramebuffer(), 0u);
}

TEST_P(RenderTargetPoolTest, IdleTargetsStayWithinTheCapOldestFreedFirst)
{
    const std::size_t one = RenderTargetPool::estimatedBytes({ 64, 64, false, 1 });
    RenderTargetPool pool(maker(), 2 * one);
    std::uint64_t ids[3] = {};
    {
        auto a = pool.acquire({ 64, 64, false, 1 });
        auto b = pool.acquire({ 64, 64, false, 1 });
        auto c = pool.acquire({ 64, 64, false, 1 });
        ids[0] = a->id(), ids[1] = b->id(), ids[2] = c->id();
        a.reset();
        b.reset();
        c.reset();
    }
    EXPECT_EQ(pool.idleCount(), 2u);
    EXPECT_LE(pool.idleBytes(), 2 * one);
    // The newest come back first; the oldest was freed.
    EXPECT_EQ(pool.acquire({ 64, 64, false, 1 })->id(), ids[2]);

    // A target larger than the whole cap is never kept.
    pool.acquire({ 512, 512, true, 2 }).reset();
    EXPECT_LE(pool.idleBytes(), 2 * one);
}

TEST_P(RenderTargetPoolTest, ATargetOutlivingItsPoolIsFreedAndAFailedMakeGivesNull)
{
    std::shared_ptr<RenderTexture> kept;
    {
        RenderTargetPool pool(maker());
        kept = pool.acquire({ 32, 32, false, 1 });
        ASSERT_TRUE(kept);
        EXPECT_FALSE(pool.acquire({ 0, 32, false, 1 }));
        EXPECT_EQ(pool.idleCount(), 0u);
    }
    kept.reset(); // must not reach the pool that is gone
}

TARVIC_GL_FLAVORS(RenderTargetPoolTest);
