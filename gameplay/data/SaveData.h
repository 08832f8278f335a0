#pragma once
#include <cstdint>

#include "gameplay/data/SaveDictionary.h"

namespace qv {

// The content of the save file.
struct SaveData {
    int32_t Version = 0;
    SaveDictionary Saves;
};

}  // namespace qv
