// Feeds arbitrary bytes to the JSON record reader, as records of every member kind and as wrapped
// top-level arrays. Whatever it reads must write back to a text that reads to the same record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "publisher/api/LoginResponce.h"
#include "publisher/web/WebTool.h"

namespace {

struct Every {
    bool b = false;
    int32_t i = 0;
    int64_t l = 0;
    uint64_t u = 0;
    double d = 0;
    std::string s;
    Velmet::PlatformConf record;
    std::vector<int32_t> ints;
    std::vector<std::vector<std::string>> nested;
    std::vector<Velmet::LoginResponce> logins;
    void Visit(Velmet::JsonVisitor& v) {
        Velmet::JsonMember(v, "b", b);
        Velmet::JsonMember(v, "i", i);
        Velmet::JsonMember(v, "l", l);
        Velmet::JsonMember(v, "u", u);
        Velmet::JsonMember(v, "d", d);
        Velmet::JsonMember(v, "s", s);
        Velmet::JsonMember(v, "record", record);
        Velmet::JsonMember(v, "ints", ints);
        Velmet::JsonMember(v, "nested", nested);
        Velmet::JsonMember(v, "logins", logins);
    }
};

template <class T>
void RoundTrip(std::string_view text) {
    using Velmet::WebTool;
    const auto record = WebTool::JsonToObject<T>(text);
    if (!record) return;
    const std::string written = WebTool::ToJson(*record);
    const auto again = WebTool::JsonToObject<T>(written);
    if (!again || WebTool::ToJson(*again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip<Every>(text);
    RoundTrip<Velmet::LoginResponce>(text);
    RoundTrip<Velmet::ListJson<int32_t>>(text);
    // A wrapped array reads as the record its wrapping makes, or as an empty list.
    const auto ints = Velmet::WebTool::JsonToArray<int32_t>(text);
    const auto wrapped =
        Velmet::WebTool::JsonToObject<Velmet::ListJson<int32_t>>("{ \"list\": " + std::string(text) + "}");
    if (!ints.list.empty() && (!wrapped || wrapped->list != ints.list)) std::abort();
    (void)Velmet::WebTool::JsonToArray<Velmet::LoginResponce>(text);
    return 0;
}
