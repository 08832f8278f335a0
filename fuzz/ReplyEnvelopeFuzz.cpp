// Feeds arbitrary bytes to what the game makes of a publisher reply: the envelope with each kind of
// data, the error body, and the plain readings of a response. Nothing may crash, and a reply read as an
// envelope must write back to one that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "publisher/client/ApiTool.h"
#include "publisher/client/HeadResponse.h"
#include "publisher/client/WebResponse.h"
#include "publisher/wire/ActivityResponce.h"
#include "publisher/wire/GiftCodeResponce.h"
#include "publisher/wire/LoginResponce.h"
#include "publisher/wire/RealNameResponce.h"
#include "publisher/wire/TorvaneResponse.h"

namespace {

template <class T>
void Envelope(std::string_view text) {
    using Velmet::ApiTool;
    using Reply = Velmet::wire::TorvaneResponse<T>;
    const Reply reply = ApiTool::JsonToObject<Reply>(text).value_or(Reply{});
    const std::string written = ApiTool::ToJson(reply);
    const auto again = ApiTool::JsonToObject<Reply>(written);
    if (!again || ApiTool::ToJson(*again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Envelope<Velmet::wire::LoginResponce>(text);
    Envelope<Velmet::wire::RealNameResponce>(text);
    Envelope<std::vector<Velmet::wire::ActivityResponce>>(text);
    Envelope<std::vector<Velmet::wire::GiftCodeResponce>>(text);
    Velmet::WebResponse response;
    response.data = text;
    response.error = "HTTP/1.1 500 Internal Server Error";
    (void)response.GetInt();
    (void)response.GetInt64();
    (void)response.GetBool();
    (void)response.GetError();
    (void)Velmet::HeadResponse::From(200, text, text, text);
    return 0;
}
