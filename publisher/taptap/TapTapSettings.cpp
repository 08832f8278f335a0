/*
 * Reads the settings file and the environment into one shared set of values, then lays them over a
 * service's fields. Load reads the text, Parse walks the members of the JSON object, and each
 * member is checked on its own, so a bad one is reported and the rest still count. The result
 * replaces the shared values as a whole. Load has to run before a service applies the settings,
 * because values loaded later do not reach fields already filled.
 */
#include "publisher/taptap/TapTapSettings.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "publisher/taptap/TapTapService.h"

namespace qv::taptap {
namespace {

using nlohmann::json;
using taptap::ScriptedLogin;

TapTapSettings::Values& Loaded() {
    static TapTapSettings::Values values;
    return values;
}

void Problem(const std::string& path, const std::string& what) {
    Log::Error("TapTap settings: " + what + " in " + path + "; it is ignored");
}

std::optional<ScriptedLogin> ReadLogin(const json& e, const std::string& path, size_t index) {
    const std::string where = "login entry " + std::to_string(index);
    // The order of the tests matters: indexing a const JSON object with a missing key is not
    // allowed, so contains comes before the lookup.
    if (!e.is_object() || !e.contains("outcome") || !e["outcome"].is_string()) {
        Problem(path, where + " has no \"outcome\" (\"sign_in\", \"cancel\" or \"fail\")");
        return std::nullopt;
    }
    ScriptedLogin login;
    const std::string outcome = e["outcome"].get<std::string>();
    if (outcome == "sign_in") {
        login.outcome = ScriptedLogin::Outcome::SignIn;
        if (!e.contains("account") || !e["account"].is_string()) {
            Problem(path, where + " signs in without an \"account\"");
            // Returning nothing drops the whole entry; the caller goes on with the next one.
            return std::nullopt;
        }
        login.account = e["account"].get<std::string>();
    } else if (outcome == "cancel") {
        login.outcome = ScriptedLogin::Outcome::Cancel;
    } else if (outcome == "fail") {
        login.outcome = ScriptedLogin::Outcome::Fail;
        if (e.contains("code") && !e["code"].is_number_integer()) {
            Problem(path, where + " has a \"code\" that is not an integer");
            return std::nullopt;
        }
        // A code that is present is known to be an integer by now, and a missing one becomes 0.
        // Without the check above, a text here would make value() throw.
        login.code = e.value("code", 0);
        login.message = e.contains("message") && e["message"].is_string() ? e["message"].get<std::string>()
                                                                          : "scripted failure";
    } else {
        Problem(path, where + " has an unknown \"outcome\"");
        return std::nullopt;
    }
    return login;
}

void ReadText(const json& value, const std::string& name, const std::string& path,
              std::optional<std::string>& out) {
    if (value.is_string()) {
        out = value.get<std::string>();
    } else {
        Problem(path, "'" + name + "' is not a text");
    }
}

void ReadMember(const std::string& name, const json& value, const std::string& path,
                TapTapSettings::Values& v) {
    if (name == "client_id") return ReadText(value, name, path, v.client_id);
    if (name == "client_token") return ReadText(value, name, path, v.client_token);
    if (name == "server_url") return ReadText(value, name, path, v.server_url);
    if (name == "platform") {
        if (value.is_string())
            v.platform = value.get<std::string>();
        else
            Problem(path, "'platform' is not a text");
        return;
    }
    if (name == "clock") {
        // A value that is not text and a text that does not parse both end as an empty clock, so
        // the single test below reports either case.
        v.clock = value.is_string() ? taptap::LocalTime::Parse(value.get<std::string>()) : std::nullopt;
        if (!v.clock) Problem(path, "'clock' is not a local time such as \"2024-05-06T21:30\"");
        return;
    }
    if (name == "login") {
        // A lone entry is wrapped so that one loop serves both forms: { "outcome": "cancel" }
        // becomes a list holding that one object.
        const json list = value.is_array() ? value : json::array({value});
        // The index in messages is the position in the file, counted from 0. Bad entries leave no
        // gap: if entry 1 of three is bad, v.login holds entries 0 and 2, in that order.
        for (size_t i = 0; i < list.size(); ++i)
            if (auto login = ReadLogin(list[i], path, i)) v.login.push_back(std::move(*login));
        return;
    }
    Log::Warning("TapTap settings: unknown member '" + name + "' in " + path + " is ignored");
}

TapTapSettings::Values ReadFile(const std::string& path) {
    TapTapSettings::Values v;
    // A missing file is normal and gives the defaults without a log line; only a file that exists
    // but cannot be read is an error.
    if (!file::Exists(path)) return v;
    std::string error;
    const auto text = file::ReadAll(path, &error);
    if (!text) {
        Log::Error("TapTap settings: cannot read " + path + ": " + error);
        return v;
    }
    return TapTapSettings::Parse(*text, path);
}

}  // namespace

TapTapSettings::Values TapTapSettings::Parse(std::string_view text, const std::string& source) {
    Values v;
    // With exceptions turned off, broken text gives a discarded value instead of throwing. That
    // value is not an object either, so the test below covers syntax errors as well as documents
    // of another kind, such as a list.
    const json doc = json::parse(text, nullptr, false, /*ignore_comments=*/true);
    if (!doc.is_object()) {
        Log::Error("TapTap settings: " + source + " is not a JSON object; it is ignored");
        return v;
    }
    for (const auto& [name, value] : doc.items()) ReadMember(name, value, source, v);
    return v;
}

void TapTapSettings::Load(const std::string& dataFolder) {
    Values v = ReadFile((std::filesystem::path(dataFolder) / kFileName).string());
    // Runs after the file is read so that the variable wins. A variable set to an empty text
    // counts as unset and leaves the file's token in place.
    if (const char* token = std::getenv(kTokenVariable); token && *token) v.client_token = token;
    // Nothing is merged with an earlier load: a member no longer in the file goes back to its
    // default.
    Loaded() = std::move(v);
}

const TapTapSettings::Values& TapTapSettings::Current() {
    // The reference is to the shared values themselves, so a later Load, Set or Reset changes what
    // its holder sees.
    return Loaded();
}

void TapTapSettings::Set(Values values) {
    Loaded() = std::move(values);
}

void TapTapSettings::Reset() {
    Loaded() = Values{};
}

void TapTapSettings::ApplyTo(TapTapService& service) {
    const Values& v = Loaded();
    // Only members that were given override the field. An empty text in the file counts as given
    // and replaces the field's content.
    if (v.client_id) service.client_id = *v.client_id;
    if (v.server_url) service.server_url = *v.server_url;
    if (v.client_token) service.client_token = *v.client_token;
    // Tested after the overrides, so it judges the token the service will really use. It only
    // warns; set-up goes on without a token.
    if (service.client_token.empty())
        Log::Warning(std::string("TapTapService: no client token; set \"client_token\" in ") + kFileName +
                         " in the data folder or " + kTokenVariable,
                     &service);
}

}  // namespace qv::taptap
