#include "publisher/wire/JsonRecord.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <limits>

namespace Velmet::wire {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
using K = JsonSlot::Kind;

template <class I>
bool ReadInteger(const Json& j, I& out) {
    if (j.is_number_unsigned()) {
        const uint64_t v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
        out = static_cast<I>(v);
        return true;
    }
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
            slot.resize(slot.value, j.size());
            for (size_t i = 0; i < j.size(); ++i) Assign(j[i], slot.element(slot.value, i));
            return;
    }
}

OrderedJson Write(JsonSlot slot);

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

bool Blank(std::string_view text) {
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

JsonReadResult ReadJson(std::string_view text, JsonSlot record) {
    if (Blank(text)) return JsonReadResult::Empty;
    const Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return JsonReadResult::Malformed;
    Assign(j, record);
    return JsonReadResult::Read;
}

std::string WriteJson(JsonSlot record) {
    return Write(record).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace Velmet::wire
