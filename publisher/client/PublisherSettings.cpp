#include "publisher/client/PublisherSettings.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"

namespace Velmet {
namespace {

PublisherSettings::Values& Loaded() {
    static PublisherSettings::Values values;
    return values;
}

void Over(std::optional<std::string>& value, const std::optional<std::string>& over) {
    if (over && !over->empty()) value = over;
}

PublisherSettings::Values ReadFile(const std::string& path) {
    PublisherSettings::Values v;
    if (!qv::file::Exists(path)) return v;
    std::string error;
    const auto text = qv::file::ReadAll(path, &error);
    if (!text) {
        qv::Log::Error("Publisher settings: cannot read " + path + ": " + error);
        return v;
    }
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
    if (v.ca_file && !v.ca_file->empty() && std::filesystem::path(*v.ca_file).is_relative())
        v.ca_file = (std::filesystem::path(path).parent_path() / *v.ca_file).string();
    return v;
}

}  // namespace

void PublisherSettings::Load(const std::string& dataFolder, const Values& commandLine) {
    Values v = ReadFile((std::filesystem::path(dataFolder) / kFileName).string());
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

std::string PublisherSettings::CaFile() {
    return Loaded().ca_file.value_or("");
}

}  // namespace Velmet
