/*
 * Gathers the publisher's connection settings from a JSON file, an environment variable and the
 * command line, and keeps the result in one process-wide set of values. Load replaces that set,
 * Reset empties it, and ApplyTo copies what is set into a client, then checks the server address.
 * An unset value stays distinct from an empty one, so a client's own defaults survive where
 * nothing was configured. Faulty members of the file are logged and skipped, and the rest still
 * count.
 */
#include "publisher/api/PublisherSettings.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "publisher/web/ApiClient.h"

namespace Velmet {
namespace {

// Built on first use, so it is ready even during static initialization; Load and Reset write
// through the reference.
PublisherSettings::Values& Loaded() {
    static PublisherSettings::Values values;
    return values;
}

// An empty override counts as not given: it leaves the earlier value in place.
void Over(std::optional<std::string>& value, const std::optional<std::string>& over) {
    if (over && !over->empty()) value = over;
}

PublisherSettings::Values ReadFile(const std::string& path) {
    PublisherSettings::Values v;
    // A missing file is normal and gives unset values without a log entry.
    if (!qv::file::Exists(path)) return v;
    std::string error;
    const auto text = qv::file::ReadAll(path, &error);
    if (!text) {
        qv::Log::Error("Publisher settings: cannot read " + path + ": " + error);
        return v;
    }
    // With exceptions off, a syntax error yields a discarded value, which is not an object and so
    // ends in the same message below.
    const auto json = nlohmann::json::parse(*text, nullptr, false, /*ignore_comments=*/true);
    if (!json.is_object()) {
        qv::Log::Error("Publisher settings: " + path + " is not a JSON object; it is ignored");
        return v;
    }
    const std::pair<const char*, std::optional<std::string>*> members[] = {{"server_url", &v.server_url},
                                                                           {"package_id", &v.package_id},
                                                                           {"key", &v.key},
                                                                           {"game_version", &v.game_version},
                                                                           {"ca_file", &v.ca_file}};
    for (const auto& [name, value] : json.items()) {
        bool known = false;
        for (const auto& [member, target] : members) {
            if (name != member) continue;
            known = true;
            if (value.is_string()) {
                *target = value.get<std::string>();
            } else {
                qv::Log::Error("Publisher settings: '" + name + "' in " + path +
                               " must be a text; it is ignored");
            }
        }
        if (!known)
            qv::Log::Warning("Publisher settings: unknown member '" + name + "' in " + path + " is ignored");
    }
    // A relative ca_file is taken from the settings file's folder: read from a file in data,
    // "certs/ca.pem" becomes "data/certs/ca.pem". One given on the command line is not rebased, as
    // it is applied later, in Load.
    if (v.ca_file && !v.ca_file->empty() && std::filesystem::path(*v.ca_file).is_relative())
        v.ca_file = (std::filesystem::path(path).parent_path() / *v.ca_file).string();
    return v;
}

// An origin the client may sign requests for: HTTPS, or plain HTTP to this machine (a local test server).
bool AcceptableServer(const std::string& url) {
    // An address without a readable origin is refused like one with a wrong scheme.
    const auto origin = qv::net::Url::OriginOf(url);
    if (!origin) return false;
    return origin->scheme == "https" ||
           (origin->scheme == "http" && qv::net::Url::IsLoopbackHost(origin->host));
}

}  // namespace

void PublisherSettings::Load(const std::string& dataFolder, const Values& commandLine) {
    Values v = ReadFile((std::filesystem::path(dataFolder) / kFileName).string());
    // An unset or empty variable leaves the file's key. The command line's key is not consulted.
    if (const char* key = std::getenv(kKeyVariable); key && *key) v.key = key;
    Over(v.server_url, commandLine.server_url);
    Over(v.package_id, commandLine.package_id);
    Over(v.game_version, commandLine.game_version);
    Over(v.ca_file, commandLine.ca_file);
    Loaded() = std::move(v);
}

const PublisherSettings::Values& PublisherSettings::Current() {
    return Loaded();
}

void PublisherSettings::Reset() {
    Loaded() = Values{};
}

void PublisherSettings::ApplyTo(ApiClient& client) {
    const Values& v = Loaded();
    if (v.server_url) client.server_url = *v.server_url;
    if (v.package_id) client.package_id = *v.package_id;
    if (v.key) client.key = *v.key;
    if (v.game_version) client.game_version = *v.game_version;
    // Checked after the copy, so it covers the client's own address too, not just a loaded one; a
    // refused address is cleared.
    if (!client.server_url.empty() && !AcceptableServer(client.server_url)) {
        qv::Log::Error("ApiClient: the publisher server '" + client.server_url +
                           "' is refused: it must be an https:// address (plain http only on this machine)",
                       &client);
        client.server_url.clear();
    }
    if (client.key.empty())
        qv::Log::Warning(
            std::string("ApiClient: no signing key; set \"key\" in ") + kFileName + " or " + kKeyVariable,
            &client);
}

std::string PublisherSettings::CaFile() {
    return Loaded().ca_file.value_or("");
}

}  // namespace Velmet
