#pragma once
#include <string>
#include <string_view>

namespace qv {

struct SaveData;

// Turns a save record into the text of the save file: reference nodes, type entries, pair nodes,
// line feeds and four-space indents, no final line terminator.
class SaveFileWriter {
  public:
    static std::string Write(const SaveData& data);
    // Appends to out, reusing its capacity.
    static void Write(const SaveData& data, std::string& out);
    // Quotes and escapes a string the way the save file does.
    static void AppendString(std::string& out, std::string_view text);
};

}  // namespace qv
