#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Velmet::server {

// A request's query string read strictly: pairs split on '&', keys and values percent-decoded ('+' is a
// space), and refused as a whole when it is too long, has too many or too long keys or values, a broken
// %-escape, a key given twice, text that is not UTF-8, or control characters.
class QueryString {
  public:
    struct Limits {
        size_t max_length = 4096;  // the raw query, before decoding
        size_t max_keys = 16;
        size_t max_key_bytes = 32;
        size_t max_value_bytes = 1024;  // decoded; each endpoint has tighter limits of its own
    };

    enum class Fault {
        None,
        TooLong,
        TooManyKeys,
        KeyTooLong,
        ValueTooLong,
        BadEscape,
        RepeatedKey,
        EmptyKey,
        NotUtf8,
        ControlCharacter
    };

    // The part of a request target after the first '?'; "" when there is none.
    static std::string_view Of(std::string_view target);
    static QueryString Parse(std::string_view query, const Limits& limits);
    static QueryString Parse(std::string_view query) { return Parse(query, Limits{}); }

    Fault fault() const { return _fault; }
    bool ok() const { return _fault == Fault::None; }
    // The key the fault is about ("" when it is about the whole query); never a value.
    const std::string& faultKey() const { return _fault_key; }
    // What went wrong, for an error reply.
    std::string Describe() const;

    bool Has(std::string_view key) const { return _values.find(key) != _values.end(); }
    // The value of `key`; none when absent.
    std::optional<std::string_view> Get(std::string_view key) const;
    size_t Count() const { return _values.size(); }

  private:
    bool Add(std::string_view pair, const Limits& limits);
    bool Fail(Fault fault, std::string key = {});
    std::map<std::string, std::string, std::less<>> _values;
    Fault _fault = Fault::None;
    std::string _fault_key;
};

}  // namespace Velmet::server
