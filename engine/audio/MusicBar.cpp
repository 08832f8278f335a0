/*
 * Binds a bar's chord, melody and bass note lists to reflected field names.
 */
#include "engine/audio/MusicBar.h"

#include "engine/core/TypeRegistry.h"

namespace qv {

void MusicBar::Reflect(TypeBuilder<MusicBar>& b) {
    b.Field("chord", &MusicBar::chord);
    b.Field("melody", &MusicBar::melody);
    b.Field("bass", &MusicBar::bass);
}

}  // namespace qv
