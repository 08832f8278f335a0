#pragma once
#include <optional>
#include <string>

namespace Velmet {

// Where the publisher client's settings come from, so that one build talks to any publisher server:
// the ApiClient's content fields, overridden by "publisher.json" in the data folder, overridden by the
// command line. The signing key comes only from the file or the environment variable
// QUORVIA_PUBLISHER_KEY (which wins over the file), never from content or a flag, and is never logged.
//
//   publisher.json: { "server_url": "https://api.example.com", "package_id": "7",
//                     "key": "...", "game_version": "1.0", "ca_file": "ca.pem" }
//
// Every member is optional; ca_file is a PEM bundle of the authorities that TLS peers are checked against
// (a relative path is taken from the data folder), the system's bundle when none is set.
class PublisherSettings {
  public:
    static constexpr const char* kFileName = "publisher.json";
    static constexpr const char* kKeyVariable = "QUORVIA_PUBLISHER_KEY";

    struct Values {
        std::optional<std::string> server_url;
        std::optional<std::string> package_id;
        std::optional<std::string> key;
        std::optional<std::string> game_version;
        std::optional<std::string> ca_file;
    };

    // Reads the file in `dataFolder` and the environment, then lays the command line over them. A file
    // that cannot be read or has wrong members is reported in the log (naming the member, never a value)
    // and what is wrong in it is skipped.
    static void Load(const std::string& dataFolder, const Values& commandLine);
    static const Values& Current();
    // Forgets everything loaded (tests).
    static void Reset();

    // The CA bundle to verify TLS peers with; empty for the system's.
    static std::string CaFile();
};

}  // namespace Velmet
