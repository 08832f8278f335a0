/*
 * Ties a music track to a component's enabled state by requesting play on enable and a stop on
 * disable.
 */
#include "engine/audio/MusicPlayer.h"

#include "engine/audio/Audio.h"
#include "engine/audio/MusicTrack.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

void MusicPlayer::Reflect(TypeBuilder<MusicPlayer>& b) {
    b.Field("_track", &MusicPlayer::_track);
}

void MusicPlayer::OnEnable() {
    // A missing track is logged as an error and leaves the current music alone.
    if (!_track) {
        Log::Error("MusicPlayer has no _track.", this);
        return;
    }
    Audio::PlayMusic(_track);
}

void MusicPlayer::OnDisable() {
    Audio::StopMusic(_track);
}

}  // namespace qv
