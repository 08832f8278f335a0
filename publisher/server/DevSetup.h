#pragma once
#include <string>

namespace Velmet::server {

// Readies a server on this machine and a game that talks to it, in one step: a development certificate
// authority and server certificate under <data>/tls, server.json with a fresh signing key for the
// package and a fresh identity hash key (values already in the file are kept), and the game's
// publisher.json (its other members kept) pointing at the server with that key and trusting that
// authority. Both files are written readable by their owner only; no key is printed.
class DevSetup {
  public:
    struct Options {
        std::string data_folder;
        std::string package_id = "1";
        std::string game_data_folder;  // empty: the game's file is not written
        std::string server_url = "https://localhost:8443";
    };
    struct Result {
        std::string server_settings;
        std::string ca_certificate;
        std::string game_settings;  // empty when not written
    };

    static Result Init(const Options& options);
    // Writes through a temporary file created with mode 0600, renamed over the target.
    static void WritePrivateFile(const std::string& path, const std::string& text);
};

}  // namespace Velmet::server
