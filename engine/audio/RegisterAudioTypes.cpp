/*
 * Registers the audio content types with reflection, once per process. The lambda runs as the
 * initialiser of a function-local static, so later calls find it already set and return. Core
 * types go first, then the enum and the small structs, then the assets and components that are
 * built from them.
 */
#include "engine/audio/RegisterAudioTypes.h"

#include "engine/audio/MusicBar.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundEffect.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/audio/ToneLayer.h"
#include "engine/core/Reflection.h"
#include "engine/core/RegisterCoreTypes.h"

namespace qv {

void RegisterAudioTypes() {
    static const bool registered = [] {
        RegisterCoreTypes();
        RegisterEnum<Waveform>({{"Sine", Waveform::Sine},
                                {"Triangle", Waveform::Triangle},
                                {"Square", Waveform::Square},
                                {"Saw", Waveform::Saw},
                                {"Noise", Waveform::Noise}});
        RegisterStruct<ToneLayer>();
        RegisterStruct<MusicBar>();
        RegisterAsset<MusicTrack>();
        RegisterAsset<SoundEffect>();
        RegisterComponent<MusicPlayer>();
        RegisterComponent<SoundEmitter>();
        return true;
    }();
    (void)registered;
}

}  // namespace qv
