// Feeds arbitrary bytes to the save file reader as a start does (entries that cannot be read are left
// out). Anything it accepts must write back to a text that reads strictly to the same record and writes
// identically again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/data/SaveData.h"
#include "gameplay/data/SaveFileReader.h"
#include "gameplay/data/SaveFileWriter.h"
#include "gameplay/data/SaveFormatError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qv::SaveData record;
    std::vector<std::string> problems;
    try {
        record = qv::SaveFileReader::Read(text, problems);
    } catch (const qv::SaveFormatError&) {
        return 0;
    }
    const std::string written = qv::SaveFileWriter::Write(record);
    qv::SaveData again;
    try {
        again = qv::SaveFileReader::Read(written);
    } catch (const qv::SaveFormatError&) {
        std::abort();  // the reader refused what the writer wrote
    }
    if (again.Saves.Size() != record.Saves.Size()) std::abort();
    if (qv::SaveFileWriter::Write(again) != written) std::abort();
    return 0;
}
