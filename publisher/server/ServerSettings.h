#pragma once
#include <map>
#include <stdexcept>
#include <string>

namespace Velmet::server {

class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How one server runs. Read from "server.json" in the server's data folder, then laid over by the
// command line; the secrets (the packages' signing keys and the identity hash key) come only from the
// file, which should be readable by the server's user alone.
//
//   { "packages": { "1": "<signing key>" }, "id_card_hash_key": "<64 hex digits>",
//     "listen": "0.0.0.0", "port": 8443, "certificate": "tls/server.pem", "private_key": "tls/server.key",
//     "database": "postgresql://publisher@db.internal/publisher", "public_url": "https://api.example.com",
//     "time_window_seconds": 600, "threads": 8, "database_connections": 8,
//     "metrics_listen": "127.0.0.1", "metrics_port": 9464, "max_connections": 10000,
//     "connections_per_address": 256, "request_head_seconds": 10 }
//
// Relative paths are taken from the data folder. Without "database" the store is the SQLite file
// "publisher.db" in the data folder; the environment variable QUORVIA_PUBLISHER_DATABASE (which wins
// over the file) keeps a connection string with a password off the command line.
struct ServerSettings {
    static constexpr const char* kFileName = "server.json";
    static constexpr const char* kDatabaseVariable = "QUORVIA_PUBLISHER_DATABASE";
    static constexpr int kDefaultMetricsPort = 9464;

    std::string data_folder;
    std::string listen = "127.0.0.1";
    int port = 8443;  // 0: any free port
    bool plain_http = false;
    std::string certificate;  // PEM; default tls/server.pem
    std::string private_key;  // PEM; default tls/server.key
    std::string database;     // empty: SQLite
    std::string public_url;   // the origin picture addresses start with; empty: the request's own
    std::map<std::string, std::string, std::less<>> packages;
    std::string id_card_hash_key;
    int time_window_seconds = 600;
    int threads = 0;               // event loops; 0: one per core
    int database_connections = 8;  // also the threads of the storage pool
    std::string metrics_listen = "127.0.0.1";
    int metrics_port = 0;  // 0: any free one; Load() makes it kDefaultMetricsPort
    int max_connections = 10000;
    int connections_per_address = 256;
    int request_head_seconds = 10;  // TLS handshake and request head, from the connection's first wait

    // The defaults for `dataFolder`, with server.json (when there is one) and the environment over them.
    // Throws SettingsError naming the member (never a value) that is wrong.
    static ServerSettings Load(const std::string& dataFolder);
    // Throws SettingsError when the settings cannot serve: no packages, no hash key, plain HTTP on an
    // address other than this machine's, numbers out of range.
    void Validate() const;

    // The event loops to run: `threads`, or the machine's core count.
    int Loops() const;
    std::string SqlitePath() const;
    std::string Resolve(const std::string& path) const;  // relative paths from the data folder
    static bool IsLoopback(const std::string& host);
    // Whether the file may be read by users other than its owner.
    static bool ReadableByOthers(const std::string& path);
};

}  // namespace Velmet::server
