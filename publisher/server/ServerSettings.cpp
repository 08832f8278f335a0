/*
 * Gathers the server's settings from defaults, a JSON file in the data folder and an environment
 * variable, then checks them. Load applies the sources in that order, a later one replacing an
 * earlier one, and ReadFile refuses unknown names and wrong kinds of value. Load does not call
 * Validate, which holds the limits for each number and the rules between settings, so the caller
 * must do so once the settings are final. Problems these checks find are thrown as SettingsError.
 */
#include "publisher/server/ServerSettings.h"

#include <arpa/inet.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "publisher/server/RequestVerifier.h"

namespace Velmet::server {
namespace {

using SettingsJson = nlohmann::json;

const SettingsJson* Member(const SettingsJson& j, const char* name, SettingsJson::value_t kind,
                           const std::string& file) {
    const auto it = j.find(name);
    if (it == j.end()) return nullptr;
    // The parser stores a whole number without a minus sign as number_unsigned, so 8443 would fail
    // a plain comparison with number_integer. A null or a fraction such as 1.0 is still refused.
    const bool ok = it->type() == kind || (kind == SettingsJson::value_t::number_integer &&
                                           it->type() == SettingsJson::value_t::number_unsigned);
    if (!ok) throw SettingsError(file + ": '" + name + "' has the wrong kind of value");
    // Points into `j`, so it can be used only while the parsed document lives.
    return &*it;
}

void ReadText(const SettingsJson& j, const char* name, std::string& out, const std::string& file) {
    // An absent member leaves `out` untouched, which keeps the default it had.
    if (const SettingsJson* v = Member(j, name, SettingsJson::value_t::string, file))
        out = v->get<std::string>();
}

void ReadInt(const SettingsJson& j, const char* name, int& out, const std::string& file) {
    const SettingsJson* v = Member(j, name, SettingsJson::value_t::number_integer, file);
    if (!v) return;
    const auto n = v->get<int64_t>();
    // One broad range that keeps the cast to int exact; Validate narrows it for each setting. An
    // unsigned value above int64_t's maximum turns negative in the conversion and is refused here
    // too.
    if (n < 0 || n > 1000000) throw SettingsError(file + ": '" + name + "' is out of range");
    out = static_cast<int>(n);
}

void ReadFile(ServerSettings& s, const std::string& path) {
    std::ifstream in(path);
    if (!in) throw SettingsError("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, a syntax error gives a discarded value. That is not an object, so the
    // next check refuses broken text and other JSON alike.
    const SettingsJson j = SettingsJson::parse(text.str(), nullptr, false, /*ignore_comments=*/true);
    if (!j.is_object()) throw SettingsError(path + " is not a JSON object");
    // A new setting needs its name here and a read below: without the name, a file that uses it is
    // refused; without the read, its value is ignored.
    static const char* const kKnown[] = {"packages",
                                         "id_card_hash_key",
                                         "listen",
                                         "port",
                                         "certificate",
                                         "private_key",
                                         "database",
                                         "public_url",
                                         "time_window_seconds",
                                         "threads",
                                         "database_connections",
                                         "metrics_listen",
                                         "metrics_port",
                                         "max_connections",
                                         "connections_per_address",
                                         "request_head_seconds"};
    // Done before any value is read, so a misspelt name such as "prot" stops the load instead of
    // leaving a default quietly in force.
    for (const auto& [name, value] : j.items()) {
        bool known = false;
        for (const char* k : kKnown) known = known || name == k;
        if (!known) throw SettingsError(path + ": unknown member '" + name + "'");
    }
    if (const SettingsJson* packages = Member(j, "packages", SettingsJson::value_t::object, path)) {
        for (const auto& [id, key] : packages->items()) {
            // Member has checked only that "packages" is an object, so each key inside needs its
            // own test.
            if (!key.is_string())
                throw SettingsError(path + ": the key of package '" + id + "' must be a text");
            s.packages[id] = key.get<std::string>();
        }
    }
    ReadText(j, "id_card_hash_key", s.id_card_hash_key, path);
    ReadText(j, "listen", s.listen, path);
    ReadInt(j, "port", s.port, path);
    ReadText(j, "certificate", s.certificate, path);
    ReadText(j, "private_key", s.private_key, path);
    ReadText(j, "database", s.database, path);
    ReadText(j, "public_url", s.public_url, path);
    ReadInt(j, "time_window_seconds", s.time_window_seconds, path);
    ReadInt(j, "threads", s.threads, path);
    ReadInt(j, "database_connections", s.database_connections, path);
    ReadText(j, "metrics_listen", s.metrics_listen, path);
    ReadInt(j, "metrics_port", s.metrics_port, path);
    ReadInt(j, "max_connections", s.max_connections, path);
    ReadInt(j, "connections_per_address", s.connections_per_address, path);
    ReadInt(j, "request_head_seconds", s.request_head_seconds, path);
}

}  // namespace

ServerSettings ServerSettings::Load(const std::string& dataFolder) {
    ServerSettings s;
    s.data_folder = dataFolder;
    s.certificate = "tls/server.pem";
    s.private_key = "tls/server.key";
    s.metrics_port = kDefaultMetricsPort;
    const std::string file = (std::filesystem::path(dataFolder) / kFileName).string();
    // A missing file is no error here; Validate reports it if there are still no packages.
    if (std::filesystem::exists(file)) ReadFile(s, file);
    // Comes last so that the environment wins over the file. A variable that is set but empty
    // counts as unset.
    if (const char* db = std::getenv(kDatabaseVariable); db && *db) s.database = db;
    return s;
}

void ServerSettings::Validate() const {
    const std::string file = (std::filesystem::path(data_folder) / kFileName).string();
    // Kept apart from the next case because the remedy differs: 'init' makes a file, while an
    // existing one has to be edited.
    if (packages.empty() && !std::filesystem::exists(file))
        throw SettingsError("there is no " + file + ": 'init' makes one for a server on this machine");
    if (packages.empty())
        throw SettingsError("no packages: " + file +
                            " must name at least one package id with its signing key");
    for (const auto& [id, key] : packages) {
        // RequestVerifier::Verify refuses ids of any other form before its lookup, so a package
        // under such an id could never be used.
        if (!RequestVerifier::IsPackageId(id))
            throw SettingsError(file + ": '" + id + "' cannot be a package id");
        if (key.size() < 16)
            throw SettingsError(file + ": the signing key of package '" + id +
                                "' is shorter than 16 characters");
    }
    if (id_card_hash_key.size() < 32)
        throw SettingsError(file +
                            ": 'id_card_hash_key' must be at least 32 characters (run 'init' to make one)");
    if (port < 0 || port > 65535) throw SettingsError("the port must be from 0 to 65535");
    // plain_http is not among the names the file may hold, so ReadFile never sets it.
    if (plain_http && !IsLoopback(listen))
        throw SettingsError("plain HTTP is only served on this machine's loopback address, not on '" +
                            listen + "'");
    if (time_window_seconds < 1 || time_window_seconds > 86400)
        throw SettingsError("'time_window_seconds' must be from 1 to 86400");
    if (threads < 0 || threads > 1024) throw SettingsError("'threads' must be from 0 (one per core) to 1024");
    if (database_connections < 1 || database_connections > 256)
        throw SettingsError("'database_connections' must be from 1 to 256");
    if (metrics_port < 0 || metrics_port > 65535)
        throw SettingsError("'metrics_port' must be from 0 to 65535");
    if (max_connections < 16 || max_connections > 1000000)
        throw SettingsError("'max_connections' must be from 16 to 1000000");
    if (connections_per_address < 1 || connections_per_address > 1000000)
        throw SettingsError("'connections_per_address' must be from 1 to 1000000");
    if (request_head_seconds < 1 || request_head_seconds > 600)
        throw SettingsError("'request_head_seconds' must be from 1 to 600");
}

int ServerSettings::Loops() const {
    if (threads > 0) return threads;
    // The standard lets this be 0 when the number of cores cannot be told; one loop is used then.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

std::string ServerSettings::SqlitePath() const {
    return (std::filesystem::path(data_folder) / "publisher.db").string();
}

std::string ServerSettings::Resolve(const std::string& path) const {
    // An empty path stays empty; joined to the folder, it would name the folder itself.
    if (path.empty() || std::filesystem::path(path).is_absolute()) return path;
    return (std::filesystem::path(data_folder) / path).string();
}

bool ServerSettings::IsLoopback(const std::string& host) {
    if (host == "localhost") return true;
    in_addr v4{};
    // inet_pton writes network byte order, so ntohl is needed to bring the first byte to the top:
    // 0x7F000001 shifted by 24 gives 127. The whole 127.x.x.x range counts as loopback.
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    // A host name other than "localhost" fails both parses and is not looked up, so it counts as
    // not loopback.
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

bool ServerSettings::ReadableByOthers(const std::string& path) {
    struct stat st {};
    // Any permission bit for group or others counts, not just reading: 0600 leaves nothing, 0640
    // leaves 040. The result is also false when stat fails, as for an absent file.
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

}  // namespace Velmet::server
