#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Velmet::wire {

class JsonVisitor;

// A place the JSON reader can fill and the writer can read: a scalar, a record or an array. Records are
// plain structs that name their members in order in `void Visit(JsonVisitor& v)`:
//     struct ErrorResponse {
//         std::string error;
//         void Visit(JsonVisitor& v) { JsonMember(v, "error", error); }
//     };
// The JSON library itself stays in JsonRecord.cpp, so that records cost nothing to include.
struct JsonSlot {
    enum class Kind : uint8_t { Bool, Int32, Int64, UInt64, Double, String, Record, Array };
    Kind kind;
    void* value;
    void (*visit)(void* record, JsonVisitor& v) = nullptr;
    size_t (*size)(const void* array) = nullptr;
    void (*resize)(void* array, size_t count) = nullptr;
    JsonSlot (*element)(void* array, size_t index) = nullptr;
};

class JsonVisitor {
  public:
    virtual void Member(const char* name, JsonSlot slot) = 0;

  protected:
    ~JsonVisitor() = default;
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
JsonSlot SlotOf(T& value) {
    using K = JsonSlot::Kind;
    if constexpr (std::is_same_v<T, bool>) {
        return {K::Bool, &value};
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return {K::Int32, &value};
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return {K::Int64, &value};
    } else if constexpr (std::is_same_v<T, uint64_t>) {
        return {K::UInt64, &value};
    } else if constexpr (std::is_same_v<T, double>) {
        return {K::Double, &value};
    } else if constexpr (std::is_same_v<T, std::string>) {
        return {K::String, &value};
    } else if constexpr (IsVector<T>::value) {
        static_assert(!std::is_same_v<T, std::vector<bool>>, "std::vector<bool> is not a JSON array here");
        JsonSlot s{K::Array, &value};
        s.size = [](const void* a) { return static_cast<const T*>(a)->size(); };
        s.resize = [](void* a, size_t n) { static_cast<T*>(a)->resize(n); };
        s.element = [](void* a, size_t i) { return SlotOf((*static_cast<T*>(a))[i]); };
        return s;
    } else {
        JsonSlot s{K::Record, &value};
        s.visit = [](void* r, JsonVisitor& v) { static_cast<T*>(r)->Visit(v); };
        return s;
    }
}

template <class T>
void JsonMember(JsonVisitor& v, const char* name, T& value) {
    v.Member(name, SlotOf(value));
}

enum class JsonReadResult : uint8_t { Read, Empty, Malformed };

// Fills a record from JSON text: members map to fields by exact name; absent members, and members whose
// value is of another kind (or out of range), leave the field as it was. Empty (or blank) text is Empty;
// text that is not JSON, or whose top level is not an object, is Malformed. Either way the record is
// left as it was.
JsonReadResult ReadJson(std::string_view text, JsonSlot record);
// The record as compact JSON, members in declaration order; text that is not valid UTF-8 is written
// with replacement characters.
std::string WriteJson(JsonSlot record);
// The same text made through the JSON library's tree: what WriteJson falls back on, and the reference
// its direct writer is checked against.
std::string WriteJsonThroughTree(JsonSlot record);

// A record read from JSON text: none for empty text; a default record for text that is not a JSON
// object. Absent members keep their defaults.
template <class T>
std::optional<T> ReadRecord(std::string_view json) {
    T record{};
    if (ReadJson(json, SlotOf(record)) == JsonReadResult::Empty) return std::nullopt;
    return record;
}
template <class T>
std::string WriteRecord(const T& record) {
    return WriteJson(SlotOf(const_cast<T&>(record)));
}

}  // namespace Velmet::wire
