// Feeds arbitrary bytes to the JSON record reader, as records of every member kind and as wrapped
// top-level arrays. Whatever it reads must write back to a text that reads to the same record, and the
// direct writer must write what the JSON library's tree writes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "publisher/client/WebTool.h"
#include "publisher/wire/LoginResponce.h"

namespace {

struct Every {
    bool b = false;
    int32_t i = 0;
    int64_t l = 0;
    uint64_t u = 0;
    double d = 0;
    std::string s;
    Velmet::wire::PlatformConf record;
    std::vector<int32_t> ints;
    std::vector<std::vector<std::string>> nested;
    std::vector<Velmet::wire::LoginResponce> logins;
    void Visit(Velmet::wire::JsonVisitor& v) {
        Velmet::wire::JsonMember(v, "b", b);
        Velmet::wire::JsonMember(v, "i", i);
        Velmet::wire::JsonMember(v, "l", l);
        Velmet::wire::JsonMember(v, "u", u);
        Velmet::wire::JsonMember(v, "d", d);
        Velmet::wire::JsonMember(v, "s", s);
        Velmet::wire::JsonMember(v, "record", record);
        Velmet::wire::JsonMember(v, "ints", ints);
        Velmet::wire::JsonMember(v, "nested", nested);
        Velmet::wire::JsonMember(v, "logins", logins);
    }
};

template <class T>
void RoundTrip(std::string_view text) {
    using Velmet::WebTool;
    const auto record = WebTool::JsonToObject<T>(text);
    if (!record) return;
    const std::string written = WebTool::ToJson(*record);
    // The direct writer and the JSON library's tree write the same bytes.
    if (written != Velmet::wire::WriteJsonThroughTree(Velmet::wire::SlotOf(const_cast<T&>(*record))))
        std::abort();
    const auto again = WebTool::JsonToObject<T>(written);
    if (!again || WebTool::ToJson(*again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip<Every>(text);
    RoundTrip<Velmet::wire::LoginResponce>(text);
    RoundTrip<Velmet::wire::ListJson<int32_t>>(text);
    // A wrapped array reads as the record its wrapping makes, or as an empty list.
    const auto ints = Velmet::WebTool::JsonToArray<int32_t>(text);
    const auto wrapped = Velmet::WebTool::JsonToObject<Velmet::wire::ListJson<int32_t>>(
        "{ \"list\": " + std::string(text) + "}");
    if (!ints.list.empty() && (!wrapped || wrapped->list != ints.list)) std::abort();
    (void)Velmet::WebTool::JsonToArray<Velmet::wire::LoginResponce>(text);
    return 0;
}
