#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct SaveData;

// Reads the text of the save file back into a save record. Accepts the layout that SaveFileWriter
// produces (whitespace between tokens may vary).
class SaveFileReader {
  public:
    // Throws SaveFormatError on anything but that layout.
    static SaveData Read(std::string_view text);
    // An entry that cannot be read (a state of an unknown type, an integer out of range, a GUID seen
    // before...) is left out and described in problems, and the rest is read. Throws SaveFormatError only
    // when the file as a whole does not have the layout.
    static SaveData Read(std::string_view text, std::vector<std::string>& problems);
};

}  // namespace qv
