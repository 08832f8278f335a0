#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "publisher/taptap/standin/StandInAccount.h"

namespace qv::taptap {

// The stand-in platform's accounts, kept in a small JSON file (in the data folder):
//
//   { "accounts": [ { "id": "3f9a…", "name": "adult", "age_range": "18+",
//                     "played_day": "2024-05-06", "played_seconds": 0 } ] }
//
// age_range is one of "unverified", "0-7", "8-15", "16-17", "18+"; id may be left out (one is made and
// written back); played_day and played_seconds are the platform's play-time count. Without a file the
// accounts are one of each range (Defaults), written out the first time the platform is used (Ensure).
// A file that is not valid is kept aside and replaced by the defaults; a bad entry is skipped with an
// error naming it.
class StandInAccounts {
  public:
    explicit StandInAccounts(std::string path);

    // By name, ignoring the case of ASCII letters and surrounding spaces.
    const StandInAccount* FindByName(std::string_view name) const;
    StandInAccount* FindById(std::string_view id);
    const std::vector<StandInAccount>& All() const { return _accounts; }
    const std::string& Path() const { return _path; }

    // Writes the file atomically; false (logged) when it cannot be written.
    bool Save() const;
    // Writes the file if there is none yet, so that the player finds the accounts to edit.
    void Ensure() const;

    static std::vector<StandInAccount> Defaults();

    // The accounts of a file's text; nullopt when it is no accounts file. Bad entries are logged with
    // `source` and skipped; `madeIds` tells whether an entry without an id got one.
    static std::optional<std::vector<StandInAccount>> Parse(std::string_view text, const std::string& source,
                                                            bool& madeIds);
    static std::string Serialise(const std::vector<StandInAccount>& accounts);

  private:
    void Load();

    std::string _path;
    std::vector<StandInAccount> _accounts;
};

}  // namespace qv::taptap
