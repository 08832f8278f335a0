#include "publisher/taptap/standin/StandInAccounts.h"

#include <nlohmann/json.hpp>

#include <cctype>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "publisher/taptap/standin/LocalTime.h"
#include "publisher/taptap/standin/StandInIds.h"

namespace qv::taptap {
namespace {

using nlohmann::json;

// Returns a view into the caller's characters, so the text behind it must outlive the result.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    a = Trimmed(a);
    b = Trimmed(b);
    // Sizes are compared after trimming, so that \" Adult \" still matches \"adult\", and the loop
    // can index both views safely within bounds.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// One entry of the file, or the reason it is skipped.
std::string ReadEntry(const json& e, StandInAccount& out, bool& madeId) {
    if (!e.is_object()) return "is not an object";
    const auto name = e.find("name");
    if (name == e.end() || !name->is_string() || Trimmed(name->get<std::string>()).empty())
        return "has no \"name\"";
    out.name = std::string(Trimmed(name->get<std::string>()));
    const auto age = e.find("age_range");
    const auto range =
        age != e.end() && age->is_string() ? AgeRangeFromName(age->get<std::string>()) : std::nullopt;
    if (!range) return "needs \"age_range\": one of \"unverified\", \"0-7\", \"8-15\", \"16-17\", \"18+\"";
    out.age_range = *range;
    if (const auto id = e.find("id"); id != e.end() && id->is_string() && !id->get<std::string>().empty()) {
        out.id = id->get<std::string>();
    } else {
        out.id = StandInIds::RandomHex(16);
        madeId = true;
    }
    if (const auto day = e.find("played_day"); day != e.end()) {
        const auto parsed = day->is_string() ? LocalTime::ParseDate(day->get<std::string>()) : std::nullopt;
        if (!parsed) return "has a \"played_day\" that is not a date such as \"2024-05-06\"";
        out.playedDay = *parsed;
    }
    if (const auto played = e.find("played_seconds"); played != e.end()) {
        if (!played->is_number() || played->get<double>() < 0)
            return "has a \"played_seconds\" that is not a number of seconds";
        out.played_seconds = played->get<double>();
    }
    return {};
}

}  // namespace

StandInAccounts::StandInAccounts(std::string path) : _path(std::move(path)) {
    Load();
}

// Each call makes new ids, so the defaults keep theirs from one run to the next only once they
// have been saved.
std::vector<StandInAccount> StandInAccounts::Defaults() {
    const std::pair<const char*, AgeRange> seeds[] = {{"adult", AgeRange::Adult},
                                                      {"teen", AgeRange::From16To17},
                                                      {"child", AgeRange::From8To15},
                                                      {"little", AgeRange::Under8},
                                                      {"guest", AgeRange::Unverified}};
    std::vector<StandInAccount> accounts;
    for (const auto& [name, range] : seeds)
        accounts.push_back({StandInIds::RandomHex(16), name, range, 0, 0});
    return accounts;
}

void StandInAccounts::Load() {
    if (!file::Exists(_path)) {
        _accounts = Defaults();
        return;
    }
    std::string error;
    const auto text = file::ReadAll(_path, &error);
    if (!text) {
        // Left where it is: the next run may read it.
        Log::Error("TapTap stand-in: cannot read the accounts file " + _path + ": " + error +
                   "; playing with the default accounts");
        _accounts = Defaults();
        return;
    }
    bool madeIds = false;
    auto parsed = Parse(*text, _path, madeIds);
    if (parsed) {
        _accounts = std::move(*parsed);
        // Without this write an entry that lacks an id would get a different one on every load.
        if (madeIds) Save();
    } else {
        // Must come before Save, which writes to this same path and would replace the player's
        // file.
        const std::string aside = file::KeepAside(_path);
        Log::Error("TapTap stand-in: the accounts file " + _path + " is not valid; kept as " + aside +
                   ", starting again with the default accounts");
        _accounts = Defaults();
        Save();
    }
}

std::optional<std::vector<StandInAccount>> StandInAccounts::Parse(std::string_view text,
                                                                  const std::string& source, bool& madeIds) {
    // With exceptions off, bad syntax gives a discarded value. That is not an object, so the next
    // line turns it into nullopt.
    const json doc = json::parse(text, nullptr, false, /*ignore_comments=*/true);
    // The contains test must precede the lookup, because operator[] on a const json requires the
    // key to exist.
    if (!doc.is_object() || !doc.contains("accounts") || !doc["accounts"].is_array()) return std::nullopt;
    std::vector<StandInAccount> accounts;
    const json& entries = doc["accounts"];
    for (size_t i = 0; i < entries.size(); ++i) {
        StandInAccount account;
        std::string problem = ReadEntry(entries[i], account, madeIds);
        // Only accepted entries are compared, so the first of two duplicates wins: \"Adult\" after
        // \"adult\" is skipped. An entry that ReadEntry refused leaves the loop at once and keeps
        // its own reason.
        for (const StandInAccount& other : accounts) {
            if (!problem.empty()) break;
            if (SameName(other.name, account.name))
                problem = "repeats the name '" + account.name + "'";
            else if (other.id == account.id)
                problem = "repeats an id";
        }
        if (!problem.empty()) {
            Log::Error("TapTap stand-in: account " + std::to_string(i) + " of " + source + " " + problem +
                       "; it is skipped");
            continue;
        }
        accounts.push_back(std::move(account));
    }
    return accounts;
}

std::string StandInAccounts::Serialise(const std::vector<StandInAccount>& accounts) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const StandInAccount& a : accounts) {
        nlohmann::ordered_json e = {{"id", a.id}, {"name", a.name}, {"age_range", AgeRangeName(a.age_range)}};
        if (a.played_seconds > 0) {
            e["played_day"] = LocalTime{static_cast<double>(a.playedDay) * 86400.0}.DateText();
            e["played_seconds"] = a.played_seconds;
        }
        entries.push_back(std::move(e));
    }
    return nlohmann::ordered_json{{"accounts", entries}}.dump(2) + "\n";
}

const StandInAccount* StandInAccounts::FindByName(std::string_view name) const {
    for (const StandInAccount& a : _accounts)
        if (SameName(a.name, name)) return &a;
    return nullptr;
}

// The pointer stays valid because the vector is filled during construction and not resized
// afterwards. An id must match exactly, unlike a name.
StandInAccount* StandInAccounts::FindById(std::string_view id) {
    for (StandInAccount& a : _accounts)
        if (a.id == id) return &a;
    return nullptr;
}

void StandInAccounts::Ensure() const {
    // An existing file is left alone, even one that Load could not read.
    if (!file::Exists(_path)) Save();
}

bool StandInAccounts::Save() const {
    std::string error;
    if (file::WriteAtomic(_path, Serialise(_accounts), &error)) return true;
    Log::Error("TapTap stand-in: cannot write the accounts file " + _path + ": " + error);
    return false;
}

}  // namespace qv::taptap
