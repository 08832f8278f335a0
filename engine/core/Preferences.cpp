/*
 * Keeps the preferences as one JSON object in memory and reads or changes them through store(),
 * which loads the file whenever the path differs from the one loaded last. Each setter or delete
 * rewrites the whole file. A failed write is only logged, and the new value stays in memory.
 */
#include "engine/core/Preferences.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"

namespace qv {
namespace {

struct Store {
    nlohmann::json values = nlohmann::json::object();
    std::string loadedFrom;
};

Store& store() {
    static Store s;
    const std::string path = Preferences::FilePath();
    if (s.loadedFrom != path) {
        // Recorded before reading, so a missing or unreadable file is not tried again on every
        // access.
        s.loadedFrom = path;
        s.values = nlohmann::json::object();
        file::RemoveStaleTemporary(path);  // left by a write cut short
        if (auto text = file::ReadAll(path)) {
            // With these arguments a syntax error gives a discarded value instead of an exception.
            // The is_object test turns that away along with valid JSON of another shape, such as a
            // list.
            auto parsed = nlohmann::json::parse(*text, nullptr, false);
            if (parsed.is_object()) {
                s.values = std::move(parsed);
            } else {
                const std::string aside = file::KeepAside(path);
                Log::Error("Preferences file " + path + " is unreadable; kept as " + aside);
            }
        }
    }
    return s;
}

void save() {
    Store& s = store();
    std::string error;
    if (!file::WriteAtomic(s.loadedFrom, s.values.dump(2), &error))
        Log::Error("Preferences could not be written: " + error);
}

template <class T>
void set(const std::string& key, const T& value) {
    store().values[key] = value;
    save();
}

}  // namespace

std::string Preferences::FilePath() {
    return Application::PersistentDataPath() + "/" + kFileName;
}

int Preferences::GetInt(const std::string& k, int d) {
    const auto& v = store().values;
    auto it = v.find(k);
    // A value of another type counts as absent: the string "3" gives the default.
    return it != v.end() && it->is_number_integer() ? it->get<int>() : d;
}
float Preferences::GetFloat(const std::string& k, float d) {
    const auto& v = store().values;
    auto it = v.find(k);
    return it != v.end() && it->is_number_float() ? it->get<float>() : d;
}
std::string Preferences::GetString(const std::string& k, const std::string& d) {
    const auto& v = store().values;
    auto it = v.find(k);
    return it != v.end() && it->is_string() ? it->get<std::string>() : d;
}
void Preferences::SetInt(const std::string& k, int v) {
    set(k, v);
}
// A whole number such as 3 is written as 3.0, so it still passes GetFloat's type test after a
// reload.
void Preferences::SetFloat(const std::string& k, float v) {
    set(k, static_cast<double>(v));
}
void Preferences::SetString(const std::string& k, const std::string& v) {
    set(k, v);
}
bool Preferences::HasKey(const std::string& k) {
    return store().values.contains(k);
}
void Preferences::DeleteKey(const std::string& k) {
    store().values.erase(k);
    save();
}
void Preferences::DeleteAll() {
    store().values = nlohmann::json::object();
    save();
}
void Preferences::Reload() {
    // An empty string matches no path, so the next access loads the file.
    store().loadedFrom.clear();
}

}  // namespace qv
