// templateGlobalManager, the resource registry: construction, lookups, clearing, the reload over fixed ticks,
// colours and render layers.
#include "connection/IResourceProgressBar.h"
#include "connection/networkLayer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "link/multiThreadManager.h"
#include "project/ResourcesManager.h"
#include "project/templateGlobalManager.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <limits>
#include <unordered_map>
#include <utility>

using networkLayer::resource;
using networkLayer::resourceType;

namespace {

// The same prefix builds new colour names and recognises old ones in colorNumber, so changing it
// would make existing colours stop counting towards the next number.
constexpr const char* kColorPrefix = "colorTemplate";
constexpr const char* kColorDescription = "Color picker template color";

// Called after an insert was refused: the entry registered first keeps the name and the later one
// is dropped.
void alreadySet(const std::string& name)
{
    engine::logWarning("Resource " + name + " is already set!");
}

void failedPostProcess(const resource& res)
{
    engine::logWarning("Failed to post process resource " + res.name.value_or(std::string()));
}

bool isWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// An integer as the documents' integer style reads it: surrounding white space and one
// leading sign allowed, nothing else; false when it is none or out of the 64-bit range.
bool readInteger(std::string_view text, std::int64_t& value)
{
    // White space goes from both ends before the sign is looked at, so " +7 " reads as 7, while "+
    // 7" fails the digit test below.
    while (!text.empty() && isWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isWhite(text.back()))
        text.remove_suffix(1);
    std::string digits;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        // std::from_chars takes a leading minus but no plus, so a minus is carried into the digits
        // and a plus is simply dropped.
        if (text.front() == '-')
            digits = "-";
        text.remove_prefix(1);
    }
    // This also rejects a lone sign and a second sign: "-" leaves nothing after the sign, and
    // "+-5" leaves "-5", whose first character is no digit.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    digits.append(text);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A number beyond 64 bits comes back as an error, and std::from_chars then leaves value as the
    // caller set it.
    return error == std::errc() && end == digits.data() + digits.size();
}

// The number a colour's name counts for, when it follows "colorTemplate_" + number.
bool colorNumber(const std::string& name, std::int64_t& number)
{
    // Splits at underscores and drops empty pieces, so "colorTemplate__12_old" gives
    // "colorTemplate", "12" and "old" and counts as 12; pieces after the second are ignored.
    std::vector<std::string_view> pieces;
    std::string_view rest(name);
    while (!rest.empty()) {
        const std::size_t cut = rest.find('_');
        std::string_view piece = rest.substr(0, cut);
        if (!piece.empty())
            pieces.push_back(piece);
        if (cut == std::string_view::npos)
            break;
        rest.remove_prefix(cut + 1);
    }
    return pieces.size() >= 2 && pieces[0] == kColorPrefix && readInteger(pieces[1], number);
}

// Sets just the name and type; the caller adds the sprite or clip, if there is one, before the
// record is inserted.
std::shared_ptr<resource> builtInRecord(std::string name, resourceType type)
{
    auto res = std::make_shared<resource>();
    res->name = std::move(name);
    res->type = type;
    return res;
}

} // namespace

// The state of the reload under way. It lives in the manager rather than in the routine,
// so that a new list can take over its lock and its images when it stops the routine.
struct templateGlobalManager::ResourceReload {
    // May hold null or unnamed records; reloadRecord skips them but still counts them as progress.
    std::vector<std::shared_ptr<resource>> list;
    std::size_t next { 0 };
    std::int32_t counter { 0 };
    // Held from the first step to the end step, across the ticks between, so lookups from other
    // threads wait until the reload ends. The thread running the reload still gets in, because the
    // mutex is recursive.
    std::unique_lock<std::recursive_mutex> lock;
    // The images that showed a freed sprite, by the sprite's name, each at most once; held
    // by handle because a project load between two ticks may destroy them.
    std::unordered_map<std::string, std::vector<engine::Handle<engine::ui::Image>>> images;
};

// Here, where the reload's state is complete.
templateGlobalManager::templateGlobalManager() = default;
templateGlobalManager::~templateGlobalManager() = default;

// ---- Lookups.

std::shared_ptr<resource> templateGlobalManager::getSelectedResource(std::string_view name)
{
    // During a reload this waits on any thread but the one that runs it. The shared handle keeps a
    // found record alive after the registry is cleared, though its sprite may be taken away.
    std::lock_guard lock(allResourcesLock);
    return allResources.find(name);
}

std::vector<std::shared_ptr<resource>> templateGlobalManager::getAllResources()
{
    // The returned vector is the caller's own, so later inserts and clears do not change it, but
    // the records in it are shared with the registry.
    std::lock_guard lock(allResourcesLock);
    return allResources.values();
}

std::vector<std::shared_ptr<resource>> templateGlobalManager::getAllResources(
    const std::vector<resourceType>& types)
{
    std::lock_guard lock(allResourcesLock);
    std::vector<std::shared_ptr<resource>> found;
    // An empty list of types matches nothing and gives an empty result, not the whole registry.
    for (const auto& res : allResources.values())
        if (std::find(types.begin(), types.end(), res->type) != types.end())
            found.push_back(res);
    return found;
}

// ---- Built-in entries.

bool templateGlobalManager::isBuiltInSprite(const std::string& name)
{
    // A name in spriteNameToExclude counts as not built in even when allSprites has it, so
    // clearing and reloading free a sprite of that name like a received one.
    return std::find(allSprites.begin(), allSprites.end(), name) != allSprites.end()
        && std::find(spriteNameToExclude.begin(), spriteNameToExclude.end(), name)
        == spriteNameToExclude.end();
}

// Takes no lock itself: clearAllResources and the reload both call it while holding
// allResourcesLock.
void templateGlobalManager::registerBuiltInSprites()
{
    for (const std::string& name : allSprites) {
        if (!isBuiltInSprite(name))
            continue;
        auto res = builtInRecord(name, resourceType::IMAGE_PNG);
        res->sprite = spriteSelector(name);
        if (!allResources.insert(name, std::move(res)))
            alreadySet(name);
    }
}

void templateGlobalManager::registerBuiltInEntries()
{
    // Sprites go in before clips, so a clip bearing a built-in sprite's name is refused and
    // logged.
    registerBuiltInSprites();
    for (const auto& clip : allVideoClips) {
        auto res = builtInRecord(clip.name, resourceType::VIDEO_CLIP);
        res->videoClip = clip.clip;
        if (!allResources.insert(clip.name, std::move(res)))
            alreadySet(clip.name);
    }
    // No built-in sprite or clip bears these names; a received one is then dropped.
    allResources.insert("None", builtInRecord("None", resourceType::VIDEO_CLIP));
    allResources.insert("None Webp", builtInRecord("None Webp", resourceType::WEBP));
}

void templateGlobalManager::gatherVideoClips()
{
    // Without a library the clips gathered earlier stay as they are.
    if (videoClipLibraryQEV)
        allVideoClips = videoClipLibraryQEV->videoClips();
}

// ---- Clearing and appending.

void templateGlobalManager::runOnMainThread(std::function<void()> action)
{
    // On the main thread, or when no queues exist, the action runs before this returns; otherwise
    // it runs later, so it must not capture references to the caller's locals.
    multiThreadManager* queues = multiThreadManager::MTMStatic.load();
    if (queues && !queues->isMainThread())
        queues->enqueueActionOnMainThread(std::move(action));
    else
        action();
}

void templateGlobalManager::clearAllResources()
{
    std::vector<std::shared_ptr<engine::Sprite>> freed;
    {
        std::lock_guard lock(allResourcesLock);
        // The sprite is taken out of the record, not just dropped with it, because a record handed
        // out by a lookup outlives the registry entry. The test goes by the sprite's name, which
        // may differ from the record's.
        for (const auto& res : allResources.values())
            if (res->sprite && !isBuiltInSprite(res->sprite->name()))
                freed.push_back(std::exchange(res->sprite, nullptr));
        allResources.clear();
        // Puts back the built-in sprites alone; clips and the two "None" entries are added by
        // registerBuiltInEntries, in the reload's first step.
        registerBuiltInSprites();
    }
    // Runs after the block above has given up its hold on the registry. The action owns the freed
    // sprites, so comparing pointers stays sound until it has run, and it holds the manager by
    // handle because the manager may be gone by then.
    runOnMainThread([manager = engine::Handle<templateGlobalManager>(this), freed = std::move(freed)] {
        auto* m = manager.get();
        if (!m)
            return;
        // A freed sprite is gone from the screen too, not kept alive by the images showing it.
        if (!freed.empty())
            for (engine::SceneObject* root :
                { m->Canvas_.get() ? m->Canvas_.get() : m->Canvas(), m->scene().find("BackgroundCanvas") })
                if (root)
                    for (auto* img : root->getComponentsInChildren<engine::ui::Image>(true))
                        if (img->sprite()
                            && std::find(freed.begin(), freed.end(), img->sprite()) != freed.end())
                            img->setSprite(nullptr);
        m->clearAdditionalSprites();
    });
}

bool templateGlobalManager::onMainThread()
{
    multiThreadManager* queues = multiThreadManager::MTMStatic.load();
    return !queues || queues->isMainThread();
}

void templateGlobalManager::update()
{
    // An append taken after a replacing list can run while that reload is still under way, since
    // this thread already owns the recursive lock. Its names are then registered first, and
    // records of the reload that come later with the same names are refused.
    for (auto& delivery : resourceMailbox->take()) {
        if (delivery.append)
            appendResources(std::move(delivery.list));
        else
            clearAndAppendResources(std::move(delivery.list));
    }
}

void templateGlobalManager::appendResources(std::vector<std::shared_ptr<resource>> resList)
{
    // Off the main thread the list is posted with the append flag set, and update registers it
    // later; nothing is in the registry when this returns.
    if (!onMainThread()) {
        resourceMailbox->post({ true, std::move(resList) });
        return;
    }
    // One hold covers the whole list, so another thread sees the registry before or after the
    // append, not halfway through it.
    std::lock_guard lock(allResourcesLock);
    for (const auto& res : resList)
        registerResourceLogged(res);
}

void templateGlobalManager::registerResourceLogged(const std::shared_ptr<resource>& res)
{
    // postProcess comes last, so it runs only for records that have a usable name. A null record
    // is skipped without a log line.
    if (!res || !res->name || res->name->empty() || !res->postProcess()) {
        if (res)
            failedPostProcess(*res);
        return;
    }
    if (!allResources.insert(*res->name, res))
        alreadySet(*res->name);
}

void templateGlobalManager::clearAdditionalSprites()
{
    if (inventorySprites)
        inventorySprites->clearSprites();
}

// ---- The reload.

void templateGlobalManager::clearAndAppendResources(std::vector<std::shared_ptr<resource>> resList)
{
    // From another thread the list waits for the next frame; queuing it on the work queues
    // would take the registry lock inside their pass.
    if (!onMainThread()) {
        resourceMailbox->post({ false, std::move(resList) });
        return;
    }
    // The routine runs up to its first wait inside this call, before the new id is stored. It
    // therefore still finds the previous reload's id in reloadRoutine and can stop that one.
    engine::RoutineId id = startRoutine(ClearAndAppendResourcesNotThreadSafe(std::move(resList)));
    // An empty list has already ended.
    reloadRoutine = activeReload ? id : 0;
}

bool templateGlobalManager::isReloadingResources() const
{
    // True from the start of the routine until reloadEndStep, including the waits between ticks.
    return activeReload != nullptr;
}

void templateGlobalManager::StopAppendResources()
{ }

engine::Routine templateGlobalManager::ClearAndAppendResourcesNotThreadSafe(
    std::vector<std::shared_ptr<resource>> resList)
{
    auto reload = std::make_unique<ResourceReload>();
    reload->list = std::move(resList);
    if (activeReload) {
        // One reload at a time: the running one stops here, and this one inherits the lock
        // it holds and the images still waiting for a sprite of its list.
        if (reloadRoutine)
            stopRoutine(reloadRoutine);
        reloadRoutine = 0;
        // Moving the lock, instead of releasing and retaking it, leaves no gap in which another
        // thread could read a half-filled registry.
        reload->lock = std::move(activeReload->lock);
        // These images were already blanked by the earlier reload, so the first step can no longer
        // find them by their sprite; without this hand-over they would be forgotten.
        reload->images = std::move(activeReload->images);
        // The lock was moved out above, so destroying the old state does not unlock the registry.
        activeReload.reset();
    } else {
        reload->lock = std::unique_lock(allResourcesLock);
    }
    // Moving the unique_ptr does not move the object, so this pointer stays good and later tells
    // whether the active reload is still this one.
    ResourceReload* mine = reload.get();
    activeReload = std::move(reload);

    // Ends the reload as a normal finish does, keeping the records registered so far. The end step
    // destroys the state behind mine, so each caller must return at once.
    const auto failed = [this](const std::exception& error) {
        engine::logError(std::string("The resource reload stopped on an error: ") + error.what());
        reloadEndStep();
    };
    try {
        reloadFirstStep(*mine);
    } catch (const std::exception& error) {
        failed(error);
        co_return;
    }
    // One record per fixed tick: with three records, the first is handled inside the starting
    // call, the next two after one wait each, and the end step follows the third wait. An empty
    // list goes straight to the end step.
    while (mine->next < mine->list.size()) {
        try {
            reloadRecord(*mine);
        } catch (const std::exception& error) {
            failed(error);
            co_return;
        }
        co_await engine::nextFixedTick();
        // A successor stops this routine before it takes over, so this stays ours; the
        // check guards against a step that started one inline.
        if (activeReload.get() != mine)
            co_return;
    }
    reloadEndStep();
}

void templateGlobalManager::reloadFirstStep(ResourceReload& reload)
{
    // The images that may show a received sprite, looked up by that sprite's name.
    std::unordered_map<std::string, std::vector<engine::ui::Image*>> shown;
    const auto collect = [&shown](engine::SceneObject* root) {
        if (!root)
            return;
        for (auto* img : root->getComponentsInChildren<engine::ui::Image>(true))
            if (img->sprite())
                shown[img->sprite()->name()].push_back(img);
    };
    collect(Canvas_.get() ? Canvas_.get() : Canvas());
    collect(scene().find("BackgroundCanvas"));

    // Must run before the clear below, because it needs the old records to know which sprites were
    // received and which are built in.
    for (const auto& res : allResources.values()) {
        if (!res->sprite || isBuiltInSprite(res->sprite->name()))
            continue;
        if (res->name) {
            if (auto it = shown.find(*res->name); it != shown.end()) {
                auto& waiting = reload.images[*res->name];
                for (auto* img : it->second) {
                    engine::Handle<engine::ui::Image> h(img);
                    // The list may have been inherited from a stopped reload and already hold this
                    // image.
                    if (std::find(waiting.begin(), waiting.end(), h) == waiting.end())
                        waiting.push_back(h);
                    // The image lets go of its reference here and the record does so below; a
                    // sprite still referenced by either would stay in memory.
                    img->setSprite(nullptr);
                }
            }
        }
        res->sprite.reset();
    }
    allResources.clear();
    // Built-in entries go in before the new list, so a received record with a built-in name is
    // refused later in reloadRecord.
    registerBuiltInEntries();
    reload.counter = 0;
    if (auto bar = networkLayer::IResourceProgressBar::instance.load())
        bar->SetActiveResourcesBare(true, false, "PostProcessing");
}

void templateGlobalManager::reloadRecord(ResourceReload& reload)
{
    // The index moves on before anything can fail, so a rejected record is not tried again.
    const std::shared_ptr<resource> res = reload.list[reload.next++];
    ++reload.counter;
    // The bar gets a fraction: the second of four records gives 2 / 4 = 0.5. The list cannot be
    // empty here, because the caller's loop has just found a record in it.
    if (auto bar = networkLayer::IResourceProgressBar::instance.load())
        bar->setResourceBareValue(
            static_cast<float>(reload.counter) / static_cast<float>(reload.list.size()));
    if (!res || !res->name || res->name->empty() || !res->postProcess()) {
        if (res)
            failedPostProcess(*res);
        return;
    }
    // The first record with a name keeps it. A refused one must not go on to the images, or they
    // would show a sprite that the registry does not hold.
    if (!allResources.insert(*res->name, res))
        return;
    if (auto it = reload.images.find(*res->name); it != reload.images.end()) {
        // The handles are resolved only now, since an image may have been destroyed during the
        // ticks in between.
        for (const auto& h : it->second)
            if (auto* img = h.get())
                img->setSprite(res->sprite);
        // These images are served, so a reload that takes over from this one should not inherit
        // them.
        reload.images.erase(it);
    }
}

void templateGlobalManager::reloadEndStep()
{
    // Goes first: it releases the registry lock, so other threads can read again even if a refresh
    // below throws. References to the reload's state are dead from here on.
    activeReload.reset();
    reloadRoutine = 0;
    // An error skips the remaining refreshes in this block, but the bar is still hidden and the
    // template selection still made usable below.
    try {
        if (auto* pickers = ResourcesManager::RMStatic.load())
            pickers->updateWindow();
        if (presetColors)
            presetColors->updatePreset();
        clearAdditionalSprites();
    } catch (const std::exception& error) {
        engine::logError(std::string("Refreshing after the resource reload failed: ") + error.what());
    }
    if (auto bar = networkLayer::IResourceProgressBar::instance.load())
        bar->SetActiveResourcesBare(false, false, "PostProcessing");
    if (templateSelect)
        templateSelect->InteractableDuringDownLoadindAndPostProcess(true);
}

// ---- Colours.

std::shared_ptr<resource> templateGlobalManager::createColorResource(
    float color_r, float color_g, float color_b, float color_a)
{
    auto res = std::make_shared<resource>();
    {
        // Held from the search for a number to the insert, so two threads cannot choose the same
        // name.
        std::lock_guard lock(allResourcesLock);
        std::int64_t n = 0;
        // The new number is one above the highest in use, and gaps are not filled: with 3 and 10
        // present the next is 11. With no colours, or only negative numbers, it is 1.
        for (const auto& r : allResources.values()) {
            std::int64_t number = 0;
            // The top 64-bit number has no successor, so it does not count.
            if (r->type == resourceType::COLOR && r->name && colorNumber(*r->name, number)
                && number < std::numeric_limits<std::int64_t>::max())
                n = std::max(n, number);
        }
        // Another resource, of any type, may already bear the next name.
        std::int64_t next = n + 1;
        // If 11 is next but an image is already called "colorTemplate_11", the colour becomes
        // "colorTemplate_12".
        while (allResources.contains(std::string(kColorPrefix) + "_" + std::to_string(next))
            && next < std::numeric_limits<std::int64_t>::max())
            ++next;
        res->name = std::string(kColorPrefix) + "_" + std::to_string(next);
        res->type = resourceType::COLOR;
        res->color = { color_r, color_g, color_b, color_a };
        res->description = kColorDescription;
        res->gameName = selectedGameName();
        allResources.insert(*res->name, res);
    }
    // Sent after the registry lock is released. If sending fails the user is told, and the colour
    // stays in the registry.
    networkLayer::Component* nl = networkLayer::NLStatic.load();
    if (!nl || !nl->sendSaveResource(*res->ToXml()))
        showMessage("Not connected: the colour was not saved.");
    return res;
}

void templateGlobalManager::updateColorResource(
    const std::shared_ptr<resource>& res, float color_r, float color_g, float color_b, float color_a)
{
    if (!res)
        return;
    // Changes the shared record in place before sending, so every holder sees the new colour even
    // when the send fails.
    res->color = { color_r, color_g, color_b, color_a };
    networkLayer::Component* nl = networkLayer::NLStatic.load();
    if (!nl || !nl->sendSaveResource(*res->ToXml()))
        showMessage("Not connected: the colour was not saved.");
}

void templateGlobalManager::deleteColorResource(const std::shared_ptr<resource>& res)
{
    if (!res)
        return;
    // Only asks for the deletion; the registry entry is left in place here.
    networkLayer::Component* nl = networkLayer::NLStatic.load();
    if (!nl || !nl->sendDeleteResource(res->name, res->gameName))
        showMessage("Not connected: the colour was not deleted.");
}

// ---- Render layers.

std::int32_t templateGlobalManager::AvailableMeshLayer()
{
    // Takes the front of the list: from 12 and 15 it hands out 12 and leaves 15. When the list is
    // empty every caller gets 10, so that layer can be shared.
    std::lock_guard lock(MeshLayerLock);
    if (MeshLayer.empty())
        return 10;
    const std::int32_t layer = MeshLayer.front();
    MeshLayer.erase(MeshLayer.begin());
    return layer;
}

void templateGlobalManager::FreedMeshLayer(std::int32_t freedMeshLayer)
{
    std::lock_guard lock(MeshLayerLock);
    // Layers up to 9 are not taken into the pool, and a layer already there is not added twice,
    // which matters because 10 can be handed out several times. Freeing 12 into 10 and 15 gives
    // 10, 12, 15.
    if (freedMeshLayer > 9
        && std::find(MeshLayer.begin(), MeshLayer.end(), freedMeshLayer) == MeshLayer.end())
        MeshLayer.push_back(freedMeshLayer);
    // Keeps the lowest free layer at the front, where AvailableMeshLayer takes it.
    std::sort(MeshLayer.begin(), MeshLayer.end());
}
