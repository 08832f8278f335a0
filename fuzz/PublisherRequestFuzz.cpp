// Feeds arbitrary request targets to the account server's checks: the strict query reader, the
// signature and time window (in every time zone), and the identity-number check. Nothing may crash; a request
// is accepted only with the right signature and a time in the window; and the same query signed right is
// never refused for its signature.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "publisher/server/QueryString.h"
#include "publisher/server/RequestVerifier.h"
#include "publisher/wire/IdCardNumber.h"
#include "publisher/wire/MD5Maker.h"

namespace {

using namespace Velmet::server;
using Velmet::wire::IdCardNumber;

constexpr const char* kKey = "fuzz-signing-key-0123456789";
constexpr int64_t kNow = 63900000000000;
constexpr int64_t kWindow = 600000;

const RequestVerifier& Verifier() {
    static const RequestVerifier v({{"7", kKey}, {"app.quorvia", kKey}}, kWindow);
    return v;
}

void Check(const QueryString& q) {
    const ApiError e = Verifier().Verify(q, kNow);
    if (e.msg.empty() != e.ok()) std::abort();
    if (!e.ok()) return;
    const std::string_view package = *q.Get("package_id");
    const std::string_view time = *q.Get("time");
    if (!RequestVerifier::SameSignature(Velmet::wire::MD5Maker::GenerateSignature(package, time, kKey),
                                        *q.Get("sign")))
        std::abort();
    const auto t = RequestVerifier::ParseTime(time);
    if (!t || !RequestVerifier::InSomeZone(*t, kNow, kWindow)) std::abort();
    if (*t < kNow + RequestVerifier::kEarliestOffset - kWindow ||
        *t > kNow + RequestVerifier::kLatestOffset + kWindow)
        std::abort();
    if (const auto id = q.Get("id_card")) {
        IdCardNumber::Check(*id, std::chrono::year_month_day{std::chrono::year(2026), std::chrono::month(1),
                                                             std::chrono::day(1)});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string target(reinterpret_cast<const char*>(data), size);
    const std::string_view query = QueryString::Of(target);
    const QueryString q = QueryString::Parse(query);
    if (!q.ok() && q.Count() != 0) std::abort();  // a refused query keeps nothing
    if (!q.ok() && q.Describe().empty()) std::abort();
    Check(q);

    // The same query with its signature made right: never refused for the signature.
    if (q.ok() && !q.Has("sign") && q.Get("package_id") && q.Get("time")) {
        const std::string signedQuery =
            std::string(query) +
            "&sign=" + Velmet::wire::MD5Maker::GenerateSignature(*q.Get("package_id"), *q.Get("time"), kKey);
        const QueryString s = QueryString::Parse(signedQuery);
        Check(s);
        if (s.ok() && Verifier().Verify(s, kNow).errno_ == ApiError::kBadSignature) std::abort();
    }
    return 0;
}
