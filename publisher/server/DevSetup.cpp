/*
 * Prepares certificates and settings for a development server and can point a game at it by
 * editing JSON files. Init() makes the certificates first because the game's file needs the
 * authority's path, then completes the server's settings and copies the package's key from there
 * into the game's file, so both sides sign with the same key. Ordered JSON keeps the members in
 * their existing order.
 */
#include "publisher/server/DevSetup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "publisher/server/Crypto.h"
#include "publisher/server/DevCertificates.h"
#include "publisher/server/ServerSettings.h"

namespace Velmet::server {
namespace fs = std::filesystem;
namespace {

using OrderedJson = nlohmann::ordered_json;

// An absent file reads as an empty object, so first and later runs take the same path. Parsing
// without exceptions yields a discarded value on bad text, which is not an object and meets the
// same throw. Comments are accepted but do not survive the rewrite.
OrderedJson ReadObject(const std::string& path) {
    if (!fs::exists(path)) return OrderedJson::object();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    OrderedJson j = OrderedJson::parse(text.str(), nullptr, false, /*ignore_comments=*/true);
    if (!j.is_object()) throw std::runtime_error(path + " is not a JSON object; fix or remove it first");
    return j;
}

}  // namespace

void DevSetup::WritePrivateFile(const std::string& path, const std::string& text) {
    // Beside the target, hence on the same file system, where rename replaces the old file in one
    // step.
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + temp);
    ::fchmod(fd, 0600);
    // A short write counts as a failure; the target is then left untouched.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Flushed before the rename, so a crash does not leave the final name on a file whose content
    // never reached the disk.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!written || !synced || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        throw std::runtime_error("cannot write " + path);
    }
}

DevSetup::Result DevSetup::Init(const Options& o) {
    // A folder made here is its owner's alone; one that existed keeps its permissions.
    if (fs::create_directories(o.data_folder))
        fs::permissions(o.data_folder, fs::perms::owner_all, fs::perm_options::replace);
    // Made absolute because the certificate path is written into the game's settings, and the game
    // may run from another folder.
    const std::string data = fs::absolute(o.data_folder).string();
    Result r;

    const auto certs =
        DevCertificates::Make((fs::path(data) / "tls").string(), DevCertificates::DefaultNames());
    r.ca_certificate = certs.ca_certificate;

    r.server_settings = (fs::path(data) / ServerSettings::kFileName).string();
    OrderedJson server = ReadObject(r.server_settings);
    if (!server.contains("packages") || !server["packages"].is_object())
        server["packages"] = OrderedJson::object();
    OrderedJson& packages = server["packages"];
    // A key is made only when there is no string for this package; replacing an existing one would
    // break games already set up with it.
    if (!packages.contains(o.package_id) || !packages[o.package_id].is_string())
        packages[o.package_id] = Crypto::RandomHex(24);
    const std::string key = packages[o.package_id];
    if (!server.contains("id_card_hash_key")) server["id_card_hash_key"] = Crypto::RandomHex(32);
    WritePrivateFile(r.server_settings, server.dump(2) + "\n");

    if (!o.game_data_folder.empty()) {
        fs::create_directories(o.game_data_folder);
        r.game_settings = (fs::path(o.game_data_folder) / "publisher.json").string();
        OrderedJson game = ReadObject(r.game_settings);
        game["server_url"] = o.server_url;
        game["package_id"] = o.package_id;
        game["key"] = key;
        game["ca_file"] = certs.ca_certificate;
        WritePrivateFile(r.game_settings, game.dump(2) + "\n");
    }
    return r;
}

}  // namespace Velmet::server
