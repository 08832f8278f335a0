#pragma once
#include <cstddef>
#include <string>

namespace qv::taptap {

// Identifiers and credentials of the stand-in platform.
class StandInIds {
  public:
    // `bytes` random bytes from the system's secure source, as lower-case hex.
    static std::string RandomHex(size_t bytes);
    // The account's identifier for one game: the same for the same account and client id on every run,
    // different for another client id, and revealing nothing of the account's id.
    static std::string Openid(const std::string& accountId, const std::string& client_id);
    // The account's identifier shared by all games.
    static std::string Unionid(const std::string& accountId);
};

}  // namespace qv::taptap
