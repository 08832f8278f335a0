/*
 * Lays a save record out as indented text in which typed nodes carry a running id and a type
 * number. Write drives one Emitter from the root down: the version, the dictionary node with its
 * comparer, then one key and value node per entry. WriteState picks the form of a value and hands
 * a state of unknown type to WriteNode, which walks the kept tree recursively. The Emitter holds
 * the depth, the pending comma and the numbering, so calls must come in file order and each
 * opening call needs its matching Close.
 */
#include "gameplay/data/SaveFileWriter.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/JsonString.h"
#include "gameplay/data/SaveData.h"
#include "gameplay/data/SaveFileFormat.h"

namespace qv {
namespace {

// A slot indexes both kTypeIds and _typeNumber, so the order here must match the order of the
// identifiers below.
enum TypeSlot { kSaveDataSlot, kDictionarySlot, kComparerSlot, kIntSlot, kIntListSlot, kSlotCount };

constexpr const char* kTypeIds[kSlotCount] = {save_format::kSaveDataType, save_format::kDictionaryType,
                                              save_format::kComparerType, save_format::kIntType,
                                              save_format::kIntListType};

// An entry's name, written as it is (a kept entry's name may hold any byte); none for array elements.
using Name = std::optional<std::string_view>;

// Each entry writes what goes before it (comma, line feed, indent) rather than after it, so the
// last entry of a node leaves no trailing comma.
class Emitter {
  public:
    explicit Emitter(std::string& out) : _out(out) {}

    void OpenRoot() {
        _out += '{';
        _depth = 1;
        _needComma = false;
    }
    void OpenNode(Name name) {
        BeginEntry(name);
        _out += '{';
        Open();
    }
    void OpenArray(Name name) {
        BeginEntry(name);
        _out += '[';
        Open();
    }
    // The depth drops before the line feed, so the bracket lines up with the line that opened it.
    // An empty array therefore still takes two lines.
    void Close(char bracket) {
        --_depth;
        NewLine();
        _out += bracket;
        _needComma = true;
    }
    void Int(Name name, int64_t value) {
        BeginEntry(name);
        AppendInt(value);
        _needComma = true;
    }
    void String(Name name, std::string_view text) {
        BeginEntry(name);
        SaveFileWriter::AppendString(_out, text);
        _needComma = true;
    }
    void Null(Name name) {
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
        // Numbers follow first use: the save data type gets 0, the dictionary 1 and the comparer
        // 2, so the first typed state gets 3 and is written as "3|" and its identifier. Later
        // states of that type write the bare 3.
        _typeNumber[slot] = _nextType++;
        BeginEntry("$type");
        _out += '"';
        AppendInt(_typeNumber[slot]);
        _out += '|';
        _out += kTypeIds[slot];
        _out += '"';
        _needComma = true;
    }

    // The same for a type named by its identifier: one of the known ones, or one of a newer version.
    void ReferenceHeader(const std::string& typeId) {
        // A known identifier goes through its slot, so a type met both as an ordinary state and
        // inside a kept node shares one number and is declared once.
        for (int slot = 0; slot < kSlotCount; ++slot)
            if (typeId == kTypeIds[slot]) return ReferenceHeader(static_cast<TypeSlot>(slot));
        Int("$id", _nextId++);
        for (const auto& [id, number] : _otherTypes)
            if (id == typeId) return Int("$type", number);
        _otherTypes.emplace_back(typeId, _nextType);
        String("$type", std::to_string(_nextType++) + "|" + typeId);
    }
    // A value as it was read.
    void Raw(Name name, const std::string& text) {
        // Nothing is quoted or escaped here, so the text must already have the form the file
        // needs.
        BeginEntry(name);
        _out += text;
        _needComma = true;
    }

  private:
    void Open() {
        ++_depth;
        _needComma = false;
    }
    void BeginEntry(Name name) {
        if (_needComma) _out += ',';
        NewLine();
        if (name) {
            _out += '"';
            _out += *name;
            _out += "\": ";
        }
    }
    void NewLine() {
        _out += '\n';
        _out.append(static_cast<size_t>(_depth) * 4, ' ');
    }
    void AppendInt(int64_t value) {
        // The longest 64-bit value takes 20 characters with its minus sign, so the conversion
        // cannot run out of room and ec needs no check.
        char buf[24];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
        _out.append(buf, end);
    }

    std::string& _out;
    int _depth = 0;
    bool _needComma = false;
    int _nextId = 0;
    int _nextType = 0;
    // -1 marks a type not yet written. A new slot needs its own -1 here: left out, it would start
    // at 0 and pass for a type already declared as number 0.
    int _typeNumber[kSlotCount] = {-1, -1, -1, -1, -1};
    std::vector<std::pair<std::string, int>> _otherTypes;  // identifiers of a newer version, by number
};

// The result views the node's own string, so the node must outlive its use.
Name NameOf(const SaveNode& node) {
    return node.named ? Name(node.name) : std::nullopt;
}

void WriteNode(Emitter& e, const SaveNode& node, Name name) {
    switch (node.kind) {
        case SaveNode::Kind::Scalar:
            e.Raw(name, node.text);
            return;
        case SaveNode::Kind::Node:
            e.OpenNode(name);
            // A node without a type gets no "$id" either. Ids of typed nodes are numbered afresh
            // in the order of writing.
            if (!node.type.empty()) e.ReferenceHeader(node.type);
            for (const SaveNode& child : node.children) WriteNode(e, child, NameOf(child));
            e.Close('}');
            return;
        case SaveNode::Kind::Array:
            e.OpenArray(name);
            for (const SaveNode& child : node.children) WriteNode(e, child, std::nullopt);
            e.Close(']');
            return;
    }
}

void WriteState(Emitter& e, const SaveState& state) {
    if (const int32_t* value = state.AsInt()) {
        e.OpenNode("$v");
        e.ReferenceHeader(kIntSlot);
        // The number stands in the node without a name, straight after the header.
        e.Int(std::nullopt, *value);
        e.Close('}');
        return;
    }
    if (const IntListPtr* list = state.AsIntList()) {
        e.OpenNode("$v");
        e.ReferenceHeader(kIntListSlot);
        e.Int("$rlength", static_cast<int64_t>((*list)->size()));
        e.OpenArray("$rcontent");
        for (int32_t v : **list) e.Int(std::nullopt, v);
        e.Close(']');
        e.Close('}');
        return;
    }
    if (const SaveNode* node = state.AsUnknown()) return WriteNode(e, *node, "$v");
    // A state that is neither an integer, a list nor a kept node is written as null, so its key
    // stays in the file.
    e.Null("$v");
}

}  // namespace

void SaveFileWriter::AppendString(std::string& out, std::string_view text) {
    AppendJsonString(out, text, JsonEscaping::Ascii);
}

std::string SaveFileWriter::Write(const SaveData& data) {
    std::string out;
    // A rough guess to save reallocations: 10 entries reserve 1856 bytes. A longer text still
    // grows as needed.
    out.reserve(256 + data.Saves.Size() * 160);
    Write(data, out);
    return out;
}

void SaveFileWriter::Write(const SaveData& data, std::string& out) {
    // A new Emitter for each call restarts ids and type numbers at 0, whatever out already holds.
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
        e.OpenNode(std::nullopt);
        e.String("$k", guid);
        WriteState(e, state);
        e.Close('}');
    }
    e.Close(']');
    e.Close('}');
    e.Close('}');
}

}  // namespace qv
