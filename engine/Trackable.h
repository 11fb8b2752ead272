// Base of everything a handle can point at: scene objects and components.
#pragma once

#include <atomic>
#include <memory>

namespace engine {

// Shared between an object and every handle to it; cleared once the object is gone.
struct LifeToken {
    std::atomic<bool> alive { true };
};

// Holds the life token of one object. The engine clears the token before the object is
// freed, so handles read empty from then on even while a copy of them is still queued.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { markDead(); }

    bool isAlive() const { return token->alive.load(std::memory_order_acquire); }
    const std::shared_ptr<LifeToken>& lifeToken() const { return token; }

protected:
    // Called by the scene when the object leaves it, before its memory goes.
    void markDead() { token->alive.store(false, std::memory_order_release); }

private:
    std::shared_ptr<LifeToken> token { std::make_shared<LifeToken>() };
    friend class Scene;
};

} // namespace engine
