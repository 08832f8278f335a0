#pragma once
#include <string>

namespace qv {

// The key-value preferences store: a JSON file in the data folder, written atomically on every change.
class Preferences {
  public:
    static constexpr const char* kFileName = "preferences.json";

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Reads the file again (after the data folder changed); an unreadable file is kept aside.
    static void Reload();
    static std::string FilePath();
};

}  // namespace qv
