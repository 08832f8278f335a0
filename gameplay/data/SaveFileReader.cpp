/*
 * Parses the text of a save file into SaveData by recursive descent, in one pass and with the keys
 * in a fixed order. Nodes name their type either by defining it, which gives it the next number,
 * or by the number of an earlier definition, so the type table must stay right even across skipped
 * entries. A strict read throws at the first fault. A lenient read drops an entry it cannot read,
 * notes why and goes on. States of unknown types are kept as generic node trees.
 */
#include "gameplay/data/SaveFileReader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/data/SaveData.h"
#include "gameplay/data/SaveFileFormat.h"
#include "gameplay/data/SaveFormatError.h"

namespace qv {
namespace {

enum class TypeKind { SaveData, Dictionary, Comparer, Int, IntList, Unknown };

// Save files are at most five levels deep; anything far deeper is no save file.
constexpr int kMaxSkipDepth = 32;

struct KnownType {
    const char* id;
    TypeKind kind;
};

constexpr KnownType kKnownTypes[] = {
    {save_format::kSaveDataType, TypeKind::SaveData}, {save_format::kDictionaryType, TypeKind::Dictionary},
    {save_format::kComparerType, TypeKind::Comparer}, {save_format::kIntType, TypeKind::Int},
    {save_format::kIntListType, TypeKind::IntList},
};

class Parser {
  public:
    // With problems, an entry that cannot be read is skipped and described there; without, it fails the
    // whole read.
    Parser(std::string_view text, std::vector<std::string>* problems) : _text(text), _problems(problems) {}

    // The expected form is {"$id": n, "$type": t, "Version": v, "Saves": {...}}; another order of
    // keys or an extra key fails. Faults at this level throw in a lenient read too, since only
    // single entries can be left out.
    SaveData ParseFile() {
        SaveData data;
        Expect('{');
        ExpectType(ReferenceHeader(), TypeKind::SaveData);
        Comma();
        Key("Version");
        data.Version = Int32();
        Comma();
        Key("Saves");
        ParseSaves(data.Saves);
        Expect('}');
        SkipSpace();
        if (_pos != _text.size()) Fail("text after the end of the save record");
        return data;
    }

  private:
    void ParseSaves(SaveDictionary& saves) {
        Expect('{');
        ExpectType(ReferenceHeader(), TypeKind::Dictionary);
        Comma();
        Key("comparer");
        Expect('{');
        ExpectType(ReferenceHeader(), TypeKind::Comparer);
        Expect('}');
        Comma();
        const int64_t length = Length();
        Comma();
        Key("$rcontent");
        Expect('[');
        int64_t count = 0;
        if (!Peek(']')) {
            do {
                ParsePair(saves, count);
                ++count;
            } while (TryConsume(','));
        }
        Expect(']');
        // Left-out entries are counted as well, so an entry already described as a problem does
        // not also cause a length mismatch.
        if (count != length)
            Soft("\"$rlength\" is " + std::to_string(length) + ", but " + std::to_string(count) +
                 " entries follow");
        Expect('}');
    }

    void ParsePair(SaveDictionary& saves, int64_t index) {
        if (!_problems) return ParsePairStrict(saves);
        SkipSpace();
        const size_t start = _pos;
        // The size of the type table before the entry, to go back to if the entry fails partway.
        const size_t typesBefore = _types.size();
        // Cleared so that a failure before the GUID is read is reported by the entry's number, not
        // by the previous entry's GUID.
        _guid.reset();
        try {
            ParsePairStrict(saves);
        } catch (const SaveFormatError& e) {
            // Skip the entry as plain JSON, keeping the types it defines for the entries after it.
            _pos = start;
            // The failed attempt may have added types already. SkipValue records them again from
            // the start of the entry, and with the old ones left in, their numbers would no longer
            // match the table size.
            _types.resize(typesBefore);
            _typeIds.resize(typesBefore);
            // If the entry cannot even be skipped, this throws out of the handler and the whole
            // read fails, because the start of the next entry is unknown.
            SkipValue(0);
            const std::string which = _guid ? "\"" + *_guid + "\"" : "number " + std::to_string(index);
            _problems->push_back("the entry " + which + " was left out (" + e.what() + ")");
        }
    }

    void ParsePairStrict(SaveDictionary& saves) {
        Expect('{');
        Key("$k");
        std::string guid = String();
        // Stored before the value is read, so that a fault in the value can be reported under this
        // GUID.
        _guid = guid;
        Comma();
        Key("$v");
        SaveState state = State();
        Expect('}');
        // In a lenient read this drops the later entry and keeps the first.
        if (saves.Contains(guid)) Fail("the GUID \"" + guid + "\" appears twice");
        saves.Set(guid, std::move(state));
    }

    // Any JSON value, without looking inside strings; "$type" definitions are recorded on the way.
    void SkipValue(int depth) {
        // Bounds the recursion, so deeply nested text ends in an error and not in an exhausted
        // stack.
        if (depth > kMaxSkipDepth) Fail("nested too deep");
        SkipSpace();
        if (_pos >= _text.size()) Fail("unexpected end of the file");
        const char c = _text[_pos];
        if (c == '"') return SkipString();
        if (c == '{' || c == '[') return SkipContainer(depth);
        if (TryLiteral("null") || TryLiteral("true") || TryLiteral("false")) return;
        const size_t start = _pos;
        // strchr also finds the terminating zero of its list, so a zero byte in the text has to be
        // ruled out separately. The characters are not checked to form a proper number.
        while (_pos < _text.size() && std::strchr("-+.eE0123456789", _text[_pos]) && _text[_pos] != '\0')
            ++_pos;
        if (_pos == start) Fail("expected a value");
    }

    // Entries of a node may be unnamed (the integer of a boxed integer node).
    void SkipContainer(int depth) {
        const char close = _text[_pos] == '{' ? '}' : ']';
        ++_pos;
        if (TryConsume(close)) return;
        do {
            if (close == ']' || !Peek('"')) {
                SkipValue(depth + 1);
                // In a do-while loop, continue goes to the condition, so the comma is still
                // tested.
                continue;
            }
            const size_t keyStart = _pos;
            SkipString();
            // Compares the raw text, quotes included, without decoding escapes.
            const bool typeKey = _text.substr(keyStart, _pos - keyStart) == "\"$type\"";
            // A string with no colon after it was an unnamed value, and it has been skipped
            // already.
            if (!TryConsume(':')) continue;
            if (typeKey && Peek('"')) {
                const size_t valueStart = _pos;
                try {
                    RecordSkippedType(String());
                } catch (const SaveFormatError&) {
                    // A type string that cannot be decoded is passed over as raw text and defines
                    // nothing.
                    _pos = valueStart;
                    SkipString();
                }
            } else {
                SkipValue(depth + 1);
            }
        } while (TryConsume(','));
        Expect(close);
    }

    // A backslash steps over two characters, so an escaped quote does not end the string. That
    // step can land past the end of the text, hence the >= in the check after the loop.
    void SkipString() {
        Expect('"');
        while (_pos < _text.size() && _text[_pos] != '"') _pos += _text[_pos] == '\\' ? 2 : 1;
        if (_pos >= _text.size()) Fail("unterminated string");
        ++_pos;
    }

    void RecordSkippedType(const std::string& entry) {
        const size_t bar = entry.find('|');
        // Only an entry carrying the next free number is a definition. With three types known,
        // "3|X" is added, while "5|X" or a string without a bar is ignored, which keeps index and
        // type number equal.
        if (bar == std::string::npos || entry.compare(0, bar, std::to_string(_types.size())) != 0) return;
        _types.push_back(KindOf(std::string_view(entry).substr(bar + 1)));
        _typeIds.push_back(entry.substr(bar + 1));
    }

    SaveState State() {
        if (TryLiteral("null")) return {};
        Expect('{');
        const TypeKind kind = ReferenceHeader();
        // Known types must have content after the header; a node of unknown type may end right
        // there.
        if (kind != TypeKind::Unknown) Comma();
        SaveState state;
        if (kind == TypeKind::Int) {
            state = SaveState(Int32());
        } else if (kind == TypeKind::IntList) {
            state = SaveState(IntListBody());
        } else if (kind == TypeKind::Unknown) {
            // A newer version's state: kept as it is, to be written back.
            auto node = std::make_shared<SaveNode>();
            node->kind = SaveNode::Kind::Node;
            // Taken before the entries are read, because a nested reference node changes
            // _lastType.
            node->type = _typeIds[_lastType];
            if (TryConsume(',')) NodeEntries(*node, 0);
            Expect('}');
            return SaveState(std::shared_ptr<const SaveNode>(std::move(node)));
        } else {
            Fail("a saved state must be a 32-bit integer or a list of them");
        }
        Expect('}');
        return state;
    }

    // The entries of a node, named or not, up to its closing brace.
    void NodeEntries(SaveNode& node, int depth) {
        do {
            SaveNode child;
            if (Peek('"')) {
                // A string may be a name or an unnamed value, and only the colon after it tells
                // which. It is therefore skipped raw first and cut out of the text afterwards.
                const size_t start = _pos;
                SkipString();
                const size_t end = _pos;
                if (TryConsume(':')) {
                    child = Value(depth + 1);
                    child.named = true;
                    // Drops the two quotes: for "ab" from byte 10 to 14, it takes 2 characters
                    // from byte 11. Escapes stay as written.
                    child.name = std::string(_text.substr(start + 1, end - start - 2));
                } else {
                    // An unnamed string keeps its quotes, like the other scalars, which are stored
                    // as raw text.
                    child.text = std::string(_text.substr(start, end - start));
                }
            } else {
                child = Value(depth + 1);
            }
            node.children.push_back(std::move(child));
        } while (TryConsume(','));
    }

    // Any value inside a state of an unknown type: nodes (reference nodes with their type), arrays, and
    // scalars as written.
    SaveNode Value(int depth) {
        if (depth > kMaxSkipDepth) Fail("nested too deep");
        SkipSpace();
        SaveNode node;
        if (TryConsume('[')) {
            node.kind = SaveNode::Kind::Array;
            if (!TryConsume(']')) {
                do {
                    node.children.push_back(Value(depth + 1));
                } while (TryConsume(','));
                Expect(']');
            }
            return node;
        }
        if (TryConsume('{')) {
            node.kind = SaveNode::Kind::Node;
            if (TryConsume('}')) return node;
            const size_t start = _pos;
            // Only a look ahead: the position goes back because ReferenceHeader reads the "$id"
            // key itself. Going through it also enters a type defined in here into the table,
            // where later nodes may refer to it by number.
            if (TryLiteral("\"$id\"")) {
                _pos = start;
                ReferenceHeader();
                node.type = _typeIds[_lastType];
                if (TryConsume(',')) NodeEntries(node, depth);
            } else {
                NodeEntries(node, depth);
            }
            Expect('}');
            return node;
        }
        // Leading space was skipped above, so the stored text begins with the scalar itself.
        const size_t start = _pos;
        if (Peek('"')) {
            SkipString();
        } else {
            SkipValue(depth);
        }
        node.text = std::string(_text.substr(start, _pos - start));
        return node;
    }

    // Reads "$rlength" and "$rcontent" but leaves the closing brace to State. The two must agree:
    // a length of 3 with two numbers fails in both modes, and a lenient read then loses this
    // entry.
    IntListPtr IntListBody() {
        const int64_t length = Length();
        Comma();
        Key("$rcontent");
        Expect('[');
        auto list = std::make_shared<IntList>();
        // The length is only trusted after the elements have been read.
        list->reserve(static_cast<size_t>(std::min<int64_t>(length, 4096)));
        if (!Peek(']')) {
            do {
                list->push_back(Int32());
            } while (TryConsume(','));
        }
        Expect(']');
        if (static_cast<int64_t>(list->size()) != length) Fail("\"$rlength\" does not match the list");
        return list;
    }

    // "$id": n, "$type": t -> the kind named by t.
    TypeKind ReferenceHeader() {
        Key("$id");
        // The node number is checked to be an integer and then dropped; nothing here refers to
        // nodes by it.
        Int64();
        Comma();
        Key("$type");
        SkipSpace();
        // A string defines a new type, a bare number refers to one defined earlier. After "0|A"
        // and "1|B", the number 1 means B and 2 fails as undefined. Both ways set _lastType.
        if (Peek('"')) return DefineType(String());
        const int64_t number = Int64();
        if (number < 0 || number >= static_cast<int64_t>(_types.size())) Fail("undefined type number");
        _lastType = static_cast<size_t>(number);
        return _types[static_cast<size_t>(number)];
    }

    TypeKind DefineType(const std::string& entry) {
        const size_t bar = entry.find('|');
        if (bar == std::string::npos) Fail("a type entry needs a number, '|' and an identifier");
        // The table size is the next free number: the first definition must begin with "0|", the
        // second with "1|".
        const std::string number = std::to_string(_types.size());
        if (entry.compare(0, bar, number) != 0) Fail("type numbers must count up from 0");
        const std::string_view id = std::string_view(entry).substr(bar + 1);
        // Unknown identifiers take a number too, or the types after them would be counted wrongly.
        _types.push_back(KindOf(id));
        _typeIds.emplace_back(id);
        _lastType = _typeIds.size() - 1;
        if (_types.back() == TypeKind::Unknown) _unknownType = id;
        return _types.back();
    }

    static TypeKind KindOf(std::string_view id) {
        for (const KnownType& t : kKnownTypes)
            if (id == t.id) return t.kind;
        return TypeKind::Unknown;
    }

    void ExpectType(TypeKind actual, TypeKind expected) {
        // Called for the file's fixed outer nodes, where an unknown type cannot be kept and is an
        // error.
        if (actual == TypeKind::Unknown) Fail("unknown type \"" + _unknownType + "\"");
        if (actual != expected) Fail("unexpected type");
    }

    // A fault that costs no value: fails a strict read, is only described by a lenient one.
    void Soft(const std::string& what) {
        if (!_problems) Fail(what);
        _problems->push_back(what);
    }

    int64_t Length() {
        Key("$rlength");
        const int64_t length = Int64();
        if (length < 0) Fail("negative \"$rlength\"");
        return length;
    }

    void Key(const char* name) {
        SkipSpace();
        const size_t start = _pos;
        if (String() != name) {
            // Goes back so that the byte in the message is where the wrong key starts, not where
            // it ends.
            _pos = start;
            Fail(std::string("expected the entry \"") + name + "\"");
        }
        Expect(':');
    }

    void Comma() { Expect(','); }

    int32_t Int32() {
        const int64_t v = Int64();
        // Reading 64 bits first lets 2147483648 be reported as out of range and not wrap to a
        // negative number.
        if (v < INT32_MIN || v > INT32_MAX) Fail("integer out of the 32-bit range");
        return static_cast<int32_t>(v);
    }

    int64_t Int64() {
        SkipSpace();
        const char* first = _text.data() + _pos;
        const char* last = _text.data() + _text.size();
        if (first != last && *first == '+') Fail("expected an integer");
        int64_t value = 0;
        // from_chars stops at the first character that is no digit: of 12.5 it takes 12, and the
        // caller's next Expect fails on the point. A number beyond 64 bits gives an error code and
        // fails below.
        auto [end, ec] = std::from_chars(first, last, value);
        if (ec != std::errc()) Fail("expected an integer");
        _pos += static_cast<size_t>(end - first);
        return value;
    }

    // Decodes the escapes, unlike SkipString, and so also rejects unknown ones. Other bytes are
    // copied unchanged.
    std::string String() {
        Expect('"');
        std::string out;
        for (;;) {
            if (_pos >= _text.size()) Fail("unterminated string");
            const char c = _text[_pos++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (_pos >= _text.size()) Fail("unterminated string");
            const char e = _text[_pos++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'a':
                    out += '\a';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'u':
                    AppendUtf8(out, CodePoint());
                    break;
                default:
                    Fail("unknown escape in a string");
            }
        }
    }

    uint32_t CodePoint() {
        const uint32_t unit = Hex4();
        if (unit >= 0xDC00 && unit <= 0xDFFF) Fail("lone low surrogate");
        if (unit < 0xD800 || unit > 0xDBFF) return unit;
        // Space is not skipped here, because inside a string it is content and the two halves of a
        // pair must touch.
        if (!TryLiteral("\\u", false)) Fail("lone high surrogate");
        const uint32_t low = Hex4();
        if (low < 0xDC00 || low > 0xDFFF) Fail("lone high surrogate");
        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }

    uint32_t Hex4() {
        if (_pos + 4 > _text.size()) Fail("short \\u escape");
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = _text[_pos++];
            v <<= 4;
            if (c >= '0' && c <= '9') {
                v |= static_cast<uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                v |= static_cast<uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                v |= static_cast<uint32_t>(c - 'A' + 10);
            } else {
                Fail("bad \\u escape");
            }
        }
        return v;
    }

    // Writes one to four bytes, the first marking the length and the others carrying six bits
    // each: 0xE9 becomes C3 A9.
    static void AppendUtf8(std::string& out, uint32_t cp) {
        const auto put = [&](uint32_t b) { out += static_cast<char>(b); };
        if (cp < 0x80) {
            put(cp);
        } else if (cp < 0x800) {
            put(0xC0 | (cp >> 6));
            put(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            put(0xE0 | (cp >> 12));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        } else {
            put(0xF0 | (cp >> 18));
            put(0x80 | ((cp >> 12) & 0x3F));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        }
    }

    void SkipSpace() {
        while (_pos < _text.size()) {
            const char c = _text[_pos];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') break;
            ++_pos;
        }
    }

    // Moves past white space even when the answer is false, so positions taken after a call start
    // at the next token.
    bool Peek(char c) {
        SkipSpace();
        return _pos < _text.size() && _text[_pos] == c;
    }

    bool TryConsume(char c) {
        if (!Peek(c)) return false;
        ++_pos;
        return true;
    }

    bool TryLiteral(const char* literal, bool skipSpace = true) {
        if (skipSpace) SkipSpace();
        const size_t n = std::strlen(literal);
        // Near the end substr returns what is left, which then simply does not match. The position
        // moves only on a match.
        if (_text.substr(_pos, n) != literal) return false;
        _pos += n;
        return true;
    }

    void Expect(char c) {
        if (!TryConsume(c)) Fail(std::string("expected '") + c + "'");
    }

    [[noreturn]] void Fail(const std::string& what) {
        throw SaveFormatError("save file, byte " + std::to_string(_pos) + ": " + what);
    }

    // A view, not a copy: the caller's text must outlive the parser.
    std::string_view _text;
    size_t _pos = 0;
    // Runs parallel to _typeIds, with the type number as index; the two must grow and shrink
    // together.
    std::vector<TypeKind> _types;
    std::vector<std::string> _typeIds;  // the identifier of each type number
    size_t _lastType = 0;               // the type number of the last reference node read
    std::vector<std::string>* _problems;
    std::optional<std::string> _guid;  // of the entry being read
    std::string _unknownType;          // the last type identifier that was not known
};

}  // namespace

// Without a problem list the first fault throws SaveFormatError and no data is returned.
SaveData SaveFileReader::Read(std::string_view text) {
    return Parser(text, nullptr).ParseFile();
}

// Messages are appended to problems, which is not cleared first. Faults outside single entries,
// such as a wrong header, still throw.
SaveData SaveFileReader::Read(std::string_view text, std::vector<std::string>& problems) {
    return Parser(text, &problems).ParseFile();
}

}  // namespace qv
