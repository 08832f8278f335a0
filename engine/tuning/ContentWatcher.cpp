/*
 * Polls the content folder for JSON files whose time or size changed and reloads the assets and
 * prefabs the cache already holds. A worker thread lists the files each interval, compares them
 * with the last listing and queues the names that differ. The queue is emptied in the Input phase,
 * or by ScanNow, and applied on the calling thread, so the worker itself never touches the asset
 * cache. Once the worker runs, the mutex guards the last listing, the queue and the stop flag.
 */
#include "engine/tuning/ContentWatcher.h"

#include <chrono>
#include <exception>
#include <filesystem>

#include "engine/core/AssetCache.h"
#include "engine/core/Content.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace qv {
namespace fs = std::filesystem;

namespace {
constexpr const char* kAsset = ".asset.json";
constexpr const char* kPrefab = ".prefab.json";
constexpr const char* kScene = ".scene.json";
}  // namespace

ContentWatcher::ContentWatcher() = default;

ContentWatcher::~ContentWatcher() {
    {
        // Setting the flag under the mutex keeps the worker from missing it between testing the
        // flag and going to sleep; the thread must then be joined before the members it uses are
        // destroyed.
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

ContentWatcher& ContentWatcher::Get() {
    return Engine::Instance().Service<ContentWatcher>();
}

std::map<std::string, ContentWatcher::Stamp> ContentWatcher::Look() const {
    std::map<std::string, Stamp> out;
    std::error_code ec;
    const fs::path root(_root);
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        Stamp s;
        s.time = static_cast<int64_t>(it->last_write_time(ec).time_since_epoch().count());
        s.size = static_cast<uint64_t>(it->file_size(ec));
        // The key is relative to the root with forward slashes on every platform, such as
        // scenes/Level1.scene.json.
        if (!ec) out.emplace(fs::relative(it->path(), root, ec).generic_string(), s);
    }
    return out;
}

// Files new or changed since the last look; the look becomes the new starting point.
std::vector<std::string> ContentWatcher::Compare(std::map<std::string, Stamp> now) {
    std::vector<std::string> changed;
    for (const auto& [file, stamp] : now) {
        const auto known = _known.find(file);
        // A file that is gone is not reported, but it leaves the known listing, so it counts as
        // new if it comes back.
        if (known == _known.end() || !(known->second == stamp)) changed.push_back(file);
    }
    _known = std::move(now);
    return changed;
}

void ContentWatcher::Enable(double interval) {
    if (Enabled()) return;
    _root = Content::Root();
    // The starting listing is taken before the thread exists, so it needs no lock and no present
    // file is reported as changed.
    _known = Look();
    _thread = std::thread([this, interval] { Run(interval); });
}

void ContentWatcher::Run(double interval) {
    std::unique_lock lock(_mutex);
    while (!_stop) {
        _wake.wait_for(lock, std::chrono::duration<double>(interval), [this] { return _stop; });
        if (_stop) return;
        // The disk is read without the lock, so a frame that checks the queue does not wait for a
        // whole directory walk.
        lock.unlock();
        std::map<std::string, Stamp> now = Look();
        lock.lock();
        for (std::string& file : Compare(std::move(now))) _pending.push_back(std::move(file));
    }
}

void ContentWatcher::ScanNow() {
    // Without a starting listing every file would look new, so a first call on a watcher that was
    // never enabled only records one.
    if (_root.empty()) {
        _root = Content::Root();
        _known = Look();
        return;
    }
    std::vector<std::string> changed;
    {
        std::lock_guard lock(_mutex);
        changed = Compare(Look());
        // Changes the worker has already queued are no longer in the comparison, so they are taken
        // along here.
        changed.insert(changed.end(), _pending.begin(), _pending.end());
        _pending.clear();
    }
    Apply(changed);
}

void ContentWatcher::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input || !Enabled()) return;
    std::vector<std::string> changed;
    {
        std::lock_guard lock(_mutex);
        if (_pending.empty()) return;
        // The swap empties the queue and ends the lock before the reloads, which may be slow.
        changed.swap(_pending);
    }
    Apply(changed);
}

void ContentWatcher::Apply(const std::vector<std::string>& changed) {
    AssetCache& cache = AssetCache::Current();
    for (const std::string& file : changed) {
        // Each file has its own try, so one bad edit does not stop the files after it.
        try {
            if (file.ends_with(kAsset)) {
                const std::string key = AssetCache::AssetKey(file);
                if (!cache.Find(key)) continue;  // not in use: it loads as it is when first needed
                cache.ReloadAsset(key);
                Log::Info("Reloaded " + file + ": its new values are in use");
            } else if (file.ends_with(kPrefab)) {
                const std::string key = AssetCache::PrefabKey(file);
                if (!cache.HasPrefab(key)) continue;
                cache.ReloadPrefab(key);
                Log::Info("Reloaded " + file + ": instances made from now on follow it");
            } else if (file.ends_with(kScene)) {
                Log::Info(file + " changed: it takes effect at its next load");
            } else {
                Log::Info(file + " changed: it takes effect at the next start");
            }
        } catch (const ContentError& e) {
            Log::Error(std::string("Content error in a changed file, kept what was loaded: ") + e.what());
        } catch (const std::exception& e) {
            Log::Error("Cannot reload " + file + ", kept what was loaded: " + e.what());
        }
    }
}

}  // namespace qv
