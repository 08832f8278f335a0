/*
 * Keeps the shared list of unit statistics: Load fills it, Get searches it in order and each
 * entry's destructor takes itself out. The list holds plain pointers and deletes none of them, so
 * that removal is what keeps it free of dangling entries.
 */
#include "battle/units/SoliderData.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "engine/audio/SoundEffect.h"
#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"

namespace qv {

std::vector<SoliderData*> SoliderData::slist;

void SoliderData::Reflect(TypeBuilder<SoliderData>& b) {
    b.Field("id", &SoliderData::id);
    b.Field("healthy", &SoliderData::healthy);
    b.Field("attack", &SoliderData::attack);
    b.Field("attack_radius", &SoliderData::attack_radius);
    b.Field("walk_speed", &SoliderData::walk_speed);
    b.Field("die_sound", &SoliderData::die_sound);
}

SoliderData::~SoliderData() {
    // Removes every occurrence of this entry and does nothing if it was not listed.
    slist.erase(std::remove(slist.begin(), slist.end(), this), slist.end());
}

void SoliderData::Load(const std::string& folder) {
    // Cleared before the folder check, so a missing folder leaves the list empty rather than
    // stale.
    slist.clear();
    std::error_code ec;
    // The overload with an error_code returns false on failure instead of throwing, since this
    // line stands outside the try block.
    if (!std::filesystem::is_directory(Content::PathOf(folder), ec)) {
        Log::Error("SoliderData folder '" + folder + "' does not exist in the content");
        return;
    }
    try {
        for (SoliderData* data : Assets::LoadAll<SoliderData>(folder)) slist.push_back(data);
    } catch (const std::exception& e) {
        Log::Error(std::string("SoliderData could not be loaded: ") + e.what());
    }
}

SoliderData* SoliderData::Get(const std::string& id) {
    for (SoliderData* data : slist)
        if (data->id == id) return data;
    return nullptr;
}

std::vector<SoliderData*>& SoliderData::GetAll() {
    // A reference, so a caller's changes to the list also change what Get finds.
    return slist;
}

}  // namespace qv
