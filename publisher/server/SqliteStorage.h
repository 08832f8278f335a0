#pragma once
#include <memory>
#include <string>

#include "publisher/server/Storage.h"

namespace Velmet::server {

// The store in one SQLite file (write-ahead log, full sync on commit, foreign keys on), with a few
// connections so that readers never wait for each other; writers queue on the database's lock.
class SqliteStorage final : public Storage {
  public:
    // The path of a store kept in memory, with one connection (tests, fuzzing).
    static constexpr const char* kInMemory = ":memory:";

    SqliteStorage(const std::string& path, int connections);
    ~SqliteStorage() override;

    std::string Kind() const override { return "sqlite"; }
    void Migrate() override;
    int SchemaVersion() override;
    bool Healthy() override;

    std::optional<StoredUser> FindUser(std::string_view user_id) override;
    void CreateUser(const StoredUser& user, std::string_view game_version) override;
    void RecordRealName(std::string_view user_id, std::string_view id_card_hash) override;

    std::vector<StoredActivity> Activities() override;
    int64_t AddActivity(const StoredActivity& activity) override;
    bool RemoveActivity(int64_t id) override;
    void PutPicture(std::string_view name, const StoredPicture& picture) override;
    std::optional<StoredPicture> GetPicture(std::string_view name) override;

    bool AddGiftCode(const StoredGiftCode& code) override;
    std::vector<StoredGiftCode> GiftCodes() override;
    std::vector<StoredProduct> Redeem(std::string_view code, std::string_view user_id) override;
    StoredCounts Counts() override;

    // Applies the schema's migrations up to `version` only (tests of upgrades).
    void MigrateTo(int version);

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Velmet::server
