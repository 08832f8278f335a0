#pragma once
#include <string>
#include <string_view>

namespace Velmet {

// The addresses of the publisher's account API. Every request is a GET of `server_url` + path, then the
// common keys package_id, time, user_id and sign, then the request's own keys, in exactly that order;
// every value is percent-encoded as a query component (UTF-8, a space as %20). The signature is the MD5
// of package_id + time + key: only those three values are signed.
class ApiUrl {
  public:
    static constexpr const char* kLogin = "/v1/user/login";
    static constexpr const char* kSetIdCard = "/v1/user/setidcard";
    static constexpr const char* kActivity = "/v1/activity";
    static constexpr const char* kGiftCode = "/v1/user/giftcode";

    struct Credentials {
        std::string_view server_url;
        std::string_view package_id;
        std::string_view key;
    };

    static std::string Login(const Credentials& c, std::string_view time, std::string_view user_id,
                             std::string_view game_version);
    static std::string SetIdCard(const Credentials& c, std::string_view time, std::string_view user_id,
                                 std::string_view id_card, std::string_view true_name);
    static std::string Activity(const Credentials& c, std::string_view time, std::string_view user_id);
    static std::string GiftCode(const Credentials& c, std::string_view time, std::string_view user_id,
                                std::string_view code);

  private:
    static std::string Common(const Credentials& c, const char* path, std::string_view time,
                              std::string_view user_id);
};

}  // namespace Velmet
