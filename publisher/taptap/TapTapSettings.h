#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "publisher/taptap/standin/LocalTime.h"
#include "publisher/taptap/standin/ScriptedLogin.h"

namespace qv::taptap {

class TapTapService;

// Where the TapTap settings come from: TapTapService's content fields (client id and server address),
// overridden by "taptap.json" in the data folder. The client token is a credential: it comes only from
// that file or the environment variable QUORVIA_TAPTAP_CLIENT_TOKEN (which wins), never from content,
// and is never logged.
//
//   taptap.json: { "client_id": "...", "client_token": "...", "server_url": "https://...",
//                  "platform": "standin",
//                  "clock": "2024-05-06T21:30",
//                  "login": [ { "outcome": "sign_in", "account": "child" },
//                             { "outcome": "cancel" },
//                             { "outcome": "fail", "code": 80010, "message": "network down" } ] }
//
// Every member is optional. "platform" selects the platform implementation ("standin", the only one
// today). "clock" starts the stand-in's wall clock at that local time, running on with the game's
// unscaled time (the system's clock otherwise). "login" (one entry or a list) answers the stand-in's
// logins in headless runs, one entry per login, instead of its dialog.
class TapTapSettings {
  public:
    static constexpr const char* kFileName = "taptap.json";
    static constexpr const char* kTokenVariable = "QUORVIA_TAPTAP_CLIENT_TOKEN";
    static constexpr const char* kStandIn = "standin";

    struct Values {
        std::optional<std::string> client_id;
        std::optional<std::string> client_token;
        std::optional<std::string> server_url;
        std::string platform = kStandIn;
        std::optional<taptap::LocalTime> clock;
        std::vector<taptap::ScriptedLogin> login;
    };

    // Reads the file in `dataFolder` and the environment. What is wrong in the file is reported in the
    // log (naming the member, never a value) and skipped.
    static void Load(const std::string& dataFolder);
    // The settings of a file's text; `source` names it in the log.
    static Values Parse(std::string_view text, const std::string& source);
    static const Values& Current();
    static void Set(Values values);
    // Forgets everything loaded (tests).
    static void Reset();

    // Lays the loaded settings over a service's content fields.
    static void ApplyTo(TapTapService& service);
};

}  // namespace qv::taptap
