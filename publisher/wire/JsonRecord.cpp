/*
 * Moves data between JSON text and records described by JsonSlot. Reading parses the text into a
 * tree, then Assign copies matching values into the record. Writing first asks Plain whether the
 * record can go straight to text through WriteDirect; if not, Write builds an ordered tree that
 * the library prints. Each of these walks pairs a switch over slot kinds with a JsonVisitor that
 * calls back into it for every member, which is how nested records and arrays are followed.
 */
#include "publisher/wire/JsonRecord.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>

namespace Velmet::wire {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
using K = JsonSlot::Kind;

// Stores the number only if it fits I, and otherwise leaves out as it was: 3000000000 is refused
// for int32_t, whose maximum is 2147483647. A number parsed as floating point, such as 1.0, is
// refused too.
template <class I>
bool ReadInteger(const Json& j, I& out) {
    if (j.is_number_unsigned()) {
        const uint64_t v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
        out = static_cast<I>(v);
        return true;
    }
    // This test is also true for unsigned values, so the unsigned branch has to come first; a
    // value above the int64_t maximum would otherwise be read as negative.
    if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if constexpr (std::is_signed_v<I>) {
            if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max()) return false;
        } else {
            if (v < 0) return false;
        }
        out = static_cast<I>(v);
        return true;
    }
    return false;
}

void Assign(const Json& j, JsonSlot slot);

// The record drives the lookup, so JSON members it does not name are ignored. Holds a reference:
// the parsed object must outlive the reader.
class Reader final : public JsonVisitor {
  public:
    explicit Reader(const Json& object) : _object(object) {}
    void Member(const char* name, JsonSlot slot) override {
        const auto it = _object.find(name);
        if (it != _object.end()) Assign(*it, slot);
    }

  private:
    const Json& _object;
};

void Assign(const Json& j, JsonSlot slot) {
    switch (slot.kind) {
        case K::Bool:
            if (j.is_boolean()) *static_cast<bool*>(slot.value) = j.get<bool>();
            return;
        case K::Int32:
            ReadInteger(j, *static_cast<int32_t*>(slot.value));
            return;
        case K::Int64:
            ReadInteger(j, *static_cast<int64_t*>(slot.value));
            return;
        case K::UInt64:
            ReadInteger(j, *static_cast<uint64_t*>(slot.value));
            return;
        case K::Double:
            // Integers count as numbers here, so 3 fills a double with 3.0.
            if (j.is_number()) *static_cast<double*>(slot.value) = j.get<double>();
            return;
        case K::String:
            if (j.is_string()) *static_cast<std::string*>(slot.value) = j.get<std::string>();
            return;
        case K::Record:
            if (j.is_object()) {
                Reader reader(j);
                slot.visit(slot.value, reader);
            }
            return;
        case K::Array:
            if (!j.is_array()) return;
            // The array takes the JSON length before its elements are filled, so an element of the
            // wrong kind keeps its place: [1,"a",3] read into an empty int32_t vector gives 1, 0,
            // 3.
            slot.resize(slot.value, j.size());
            for (size_t i = 0; i < j.size(); ++i) Assign(j[i], slot.element(slot.value, i));
            return;
    }
}

OrderedJson Write(JsonSlot slot);

// The ordered object keeps members in visiting order. A name visited twice stays one member,
// holding the later value.
class Writer final : public JsonVisitor {
  public:
    OrderedJson object = OrderedJson::object();
    void Member(const char* name, JsonSlot slot) override { object[name] = Write(slot); }
};

OrderedJson Write(JsonSlot slot) {
    switch (slot.kind) {
        case K::Bool:
            return *static_cast<bool*>(slot.value);
        case K::Int32:
            return *static_cast<int32_t*>(slot.value);
        case K::Int64:
            return *static_cast<int64_t*>(slot.value);
        case K::UInt64:
            return *static_cast<uint64_t*>(slot.value);
        case K::Double:
            return *static_cast<double*>(slot.value);
        case K::String:
            return *static_cast<std::string*>(slot.value);
        case K::Record: {
            Writer writer;
            slot.visit(slot.value, writer);
            return std::move(writer.object);
        }
        case K::Array: {
            OrderedJson array = OrderedJson::array();
            const size_t n = slot.size(slot.value);
            for (size_t i = 0; i < n; ++i) array.push_back(Write(slot.element(slot.value, i)));
            return array;
        }
    }
    return nullptr;
}

// Valid UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing past U+10FFFF) that JSON writes as it
// is: no control characters, quotes or backslashes.
bool PlainText(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            // 0x7F passes, since the library escapes it only when asked for pure ASCII output.
            if (c < 0x20 || c == '"' || c == '\\') return false;
            ++p;
            continue;
        }
        int more = 0;
        // Range allowed for the second byte, narrowed below for four lead bytes. F0 82 82 AC, an
        // overlong form of E2 82 AC, fails because 82 is below 90.
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        // end - p includes the lead byte, so a three-byte character (more = 2) needs at least 3
        // bytes left. This also keeps the reads below inside the text.
        if (end - p <= more) return false;
        if (p[1] < lo || p[1] > hi) return false;
        for (int k = 2; k <= more; ++k)
            if (p[k] < 0x80 || p[k] > 0xBF) return false;
        p += more + 1;
    }
    return true;
}

// Whether the direct writer below writes the slot exactly as the JSON library would: plain texts, no
// floating-point numbers (whose shortest form is the library's), no member named twice.
bool Plain(JsonSlot slot);

// One check serves one record, so names are compared between siblings only; a nested record may
// reuse an outer name. A repeated name is not plain because the direct writer would write it twice
// while the tree keeps one.
class PlainCheck final : public JsonVisitor {
  public:
    bool plain = true;
    void Member(const char* name, JsonSlot slot) override {
        if (!plain) return;
        for (const char* seen : _names) plain = plain && std::strcmp(seen, name) != 0;
        _names.push_back(name);
        // The name is tested like a value because DirectWriter copies it without escaping.
        plain = plain && PlainText(name) && Plain(slot);
    }

  private:
    std::vector<const char*> _names;
};

bool Plain(JsonSlot slot) {
    switch (slot.kind) {
        case K::Double:
            return false;
        case K::String:
            return PlainText(*static_cast<std::string*>(slot.value));
        case K::Record: {
            PlainCheck check;
            slot.visit(slot.value, check);
            return check.plain;
        }
        case K::Array: {
            const size_t n = slot.size(slot.value);
            for (size_t i = 0; i < n; ++i)
                if (!Plain(slot.element(slot.value, i))) return false;
            return true;
        }
        default:
            return true;
    }
}

template <class I>
void AppendInteger(std::string& out, I value) {
    // The longest values, such as -9223372036854775808, take 20 characters, so to_chars has room
    // and its error code needs no test.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void WriteDirect(JsonSlot slot, std::string& out);

// Writes names and values unescaped, so it may only visit records that Plain accepted.
class DirectWriter final : public JsonVisitor {
  public:
    explicit DirectWriter(std::string& out) : _out(out) {}
    void Member(const char* name, JsonSlot slot) override {
        _out += _first ? "\"" : ",\"";
        _first = false;
        _out += name;
        _out += "\":";
        WriteDirect(slot, _out);
    }

  private:
    std::string& _out;
    bool _first = true;
};

// Compact JSON of a slot that Plain() passed, the bytes the JSON library writes for it.
void WriteDirect(JsonSlot slot, std::string& out) {
    switch (slot.kind) {
        case K::Bool:
            out += *static_cast<bool*>(slot.value) ? "true" : "false";
            return;
        case K::Int32:
            return AppendInteger(out, *static_cast<int32_t*>(slot.value));
        case K::Int64:
            return AppendInteger(out, *static_cast<int64_t*>(slot.value));
        case K::UInt64:
            return AppendInteger(out, *static_cast<uint64_t*>(slot.value));
        case K::Double:
            return;  // never plain
        case K::String:
            out += '"';
            out += *static_cast<std::string*>(slot.value);
            out += '"';
            return;
        case K::Record: {
            out += '{';
            // Each record gets its own writer, so the comma state starts afresh inside nested
            // braces: {"a":1,"b":{"c":2}}.
            DirectWriter writer(out);
            slot.visit(slot.value, writer);
            out += '}';
            return;
        }
        case K::Array: {
            out += '[';
            const size_t n = slot.size(slot.value);
            for (size_t i = 0; i < n; ++i) {
                if (i > 0) out += ',';
                WriteDirect(slot.element(slot.value, i), out);
            }
            out += ']';
            return;
        }
    }
}

// True for empty text as well. The cast matters because isspace is undefined for negative char
// values, which UTF-8 bytes can be.
bool Blank(std::string_view text) {
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

JsonReadResult ReadJson(std::string_view text, JsonSlot record) {
    // Tested before parsing, which would report blank text as malformed; ReadRecord returns none
    // for the one and a default record for the other.
    if (Blank(text)) return JsonReadResult::Empty;
    const Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return JsonReadResult::Malformed;
    // Reached only once the whole text has parsed, so a syntax error near the end cannot leave the
    // record half filled.
    Assign(j, record);
    return JsonReadResult::Read;
}

std::string WriteJson(JsonSlot record) {
    // The replies a server writes by the thousand are plain: written directly, without a JSON tree.
    if (Plain(record)) {
        std::string out;
        WriteDirect(record, out);
        return out;
    }
    // One double, or one text with a quote in it, sends the whole record this way, not just that
    // member. Both paths must give the same bytes for plain records.
    return WriteJsonThroughTree(record);
}

std::string WriteJsonThroughTree(JsonSlot record) {
    // -1 means compact, without line breaks. The false keeps non-ASCII characters as UTF-8,
    // matching the direct writer, and replace substitutes U+FFFD for invalid bytes where the
    // default would throw.
    return Write(record).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace Velmet::wire
