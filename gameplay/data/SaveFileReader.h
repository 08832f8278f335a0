#pragma once
#include <string_view>

namespace qv {

struct SaveData;

// Reads the text of the save file back into a save record. Accepts the layout that SaveFileWriter
// produces (whitespace between tokens may vary) and throws SaveFormatError on anything else.
class SaveFileReader {
  public:
    static SaveData Read(std::string_view text);
};

}  // namespace qv
