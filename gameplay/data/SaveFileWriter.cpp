/*
 * Streams a SaveData as text through an Emitter, which appends to the caller's string and tracks
 * depth, commas, node ids and type numbers. Write walks the record in the order of keys that
 * SaveFileReader demands, WriteState adds each state, and AppendString turns non-ASCII text into
 * escapes. Each opened node or array needs its own Close with the matching bracket, as the Emitter
 * does not check the nesting.
 */
#include "gameplay/data/SaveFileWriter.h"

#include <charconv>
#include <cstdint>

#include "gameplay/data/SaveData.h"
#include "gameplay/data/SaveFileFormat.h"

namespace qv {
namespace {

// Indexes kTypeIds and _typeNumber, so the three change together. A slot without its own -1 in
// _typeNumber would start at 0 and be written as a bare number that no definition precedes.
enum TypeSlot { kSaveDataSlot, kDictionarySlot, kComparerSlot, kIntSlot, kIntListSlot, kSlotCount };

constexpr const char* kTypeIds[kSlotCount] = {save_format::kSaveDataType, save_format::kDictionaryType,
                                              save_format::kComparerType, save_format::kIntType,
                                              save_format::kIntListType};

class Emitter {
  public:
    explicit Emitter(std::string& out) : _out(out) {}

    // The root has no name, comma or line feed before it, so it bypasses BeginEntry.
    void OpenRoot() {
        _out += '{';
        _depth = 1;
        _needComma = false;
    }
    void OpenNode(const char* name) {
        BeginEntry(name);
        _out += '{';
        Open();
    }
    void OpenArray(const char* name) {
        BeginEntry(name);
        _out += '[';
        Open();
    }
    // Depth drops before the line feed, so the bracket lines up with the line that opened it.
    void Close(char bracket) {
        --_depth;
        NewLine();
        _out += bracket;
        _needComma = true;
    }
    void Int(const char* name, int64_t value) {
        BeginEntry(name);
        AppendInt(value);
        _needComma = true;
    }
    void String(const char* name, std::string_view text) {
        BeginEntry(name);
        SaveFileWriter::AppendString(_out, text);
        _needComma = true;
    }
    void Null(const char* name) {
        BeginEntry(name);
        _out += "null";
        _needComma = true;
    }
    // "$id" then "$type": the type's number with its identifier the first time, the bare number later.
    void ReferenceHeader(TypeSlot slot) {
        Int("$id", _nextId++);
        if (_typeNumber[slot] >= 0) {
            Int("$type", _typeNumber[slot]);
            return;
        }
        // Numbers follow first use, not slot order. The record, dictionary and comparer take 0 to
        // 2, and the first state type to appear takes 3: if that is a list, it writes
        // "3|Quorvia.Int32List" and later lists write 3.
        _typeNumber[slot] = _nextType++;
        BeginEntry("$type");
        _out += '"';
        AppendInt(_typeNumber[slot]);
        _out += '|';
        _out += kTypeIds[slot];
        _out += '"';
        _needComma = true;
    }

  private:
    void Open() {
        ++_depth;
        _needComma = false;
    }
    // Writes the comma owed by the previous entry, so none is left before a closing bracket. A
    // null name gives an array element or the bare integer of a node. Names are not escaped and
    // have to be plain key text.
    void BeginEntry(const char* name) {
        if (_needComma) _out += ',';
        NewLine();
        if (name) {
            _out += '"';
            _out += name;
            _out += "\": ";
        }
    }
    void NewLine() {
        _out += '\n';
        _out.append(static_cast<size_t>(_depth) * 4, ' ');
    }
    void AppendInt(int64_t value) {
        // The longest int64_t, -9223372036854775808, takes 20 characters, so to_chars has room and
        // ec needs no test.
        char buf[24];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
        _out.append(buf, end);
    }

    std::string& _out;
    int _depth = 0;
    bool _needComma = false;
    int _nextId = 0;
    int _nextType = 0;
    int _typeNumber[kSlotCount] = {-1, -1, -1, -1, -1};
};

// A state that is neither an integer nor a list becomes null, which the reader's State turns back
// into an empty state.
void WriteState(Emitter& e, const SaveState& state) {
    if (const int32_t* value = state.AsInt()) {
        e.OpenNode("$v");
        e.ReferenceHeader(kIntSlot);
        e.Int(nullptr, *value);
        e.Close('}');
        return;
    }
    if (const IntListPtr* list = state.AsIntList()) {
        e.OpenNode("$v");
        e.ReferenceHeader(kIntListSlot);
        e.Int("$rlength", static_cast<int64_t>((*list)->size()));
        e.OpenArray("$rcontent");
        for (int32_t v : **list) e.Int(nullptr, v);
        e.Close(']');
        e.Close('}');
        return;
    }
    e.Null("$v");
}

void AppendHex4(std::string& out, uint32_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

// Decodes one UTF-8 sequence at text[i]; a malformed byte stands for itself (Latin-1).
uint32_t DecodeUtf8(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(text[k])); };
    const uint32_t lead = byte(i);
    // 0xC0 and 0xC1 could only start overlong forms and leads from 0xF5 lie beyond U+10FFFF, so
    // they count as malformed, like a stray continuation byte.
    const size_t extra = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    if (extra == 0 || i + extra >= text.size()) return byte(i++);
    // The mask leaves 5, 4 or 3 payload bits of the lead. For C3 A9, 0xC3 & 0x1F is 3, and (3 <<
    // 6) | 0x29 is 0xE9.
    uint32_t cp = lead & (0x3Fu >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        // Consumes one byte only, so a valid sequence right behind a broken one is still decoded.
        if ((byte(i + k) & 0xC0) != 0x80) return byte(i++);
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return byte(i++);
    i += extra + 1;
    return cp;
}

}  // namespace

void SaveFileWriter::AppendString(std::string& out, std::string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        // DecodeUtf8 advances i itself, hence the continue past the ++i below.
        if (static_cast<unsigned char>(c) > 127) {
            const uint32_t cp = DecodeUtf8(text, i);
            if (cp > 0xFFFF) {
                AppendHex4(out, 0xD800 + ((cp - 0x10000) >> 10));
                AppendHex4(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                AppendHex4(out, cp);
            }
            continue;
        }
        ++i;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\a':
                out += "\\a";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    out += '"';
}

std::string SaveFileWriter::Write(const SaveData& data) {
    std::string out;
    out.reserve(256 + data.Saves.Size() * 160);
    Write(data, out);
    return out;
}

void SaveFileWriter::Write(const SaveData& data, std::string& out) {
    Emitter e(out);
    e.OpenRoot();
    e.ReferenceHeader(kSaveDataSlot);
    e.Int("Version", data.Version);
    e.OpenNode("Saves");
    e.ReferenceHeader(kDictionarySlot);
    e.OpenNode("comparer");
    e.ReferenceHeader(kComparerSlot);
    e.Close('}');
    e.Int("$rlength", static_cast<int64_t>(data.Saves.Size()));
    e.OpenArray("$rcontent");
    for (const auto& [guid, state] : data.Saves.Entries()) {
        // Pair nodes carry no "$id" or "$type": the reader expects "$k" right after the brace.
        e.OpenNode(nullptr);
        e.String("$k", guid);
        WriteState(e, state);
        e.Close('}');
    }
    e.Close(']');
    e.Close('}');
    e.Close('}');
}

}  // namespace qv
