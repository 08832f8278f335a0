#pragma once
#include <memory>
#include <string>

#include "publisher/server/Storage.h"

namespace Velmet::server {

// The store in a PostgreSQL database through libpq, so that several server processes can share one:
// a few connections per process, schema changes under an advisory lock so that servers starting together
// migrate once.
class PostgresStorage final : public Storage {
  public:
    PostgresStorage(const std::string& connection, int connections);
    ~PostgresStorage() override;

    std::string Kind() const override { return "postgresql"; }
    void Migrate() override;
    int SchemaVersion() override;
    bool Healthy() override;

    std::optional<StoredUser> FindUser(std::string_view user_id) override;
    // Batched with the loop's other lookups on a connection of the loop's own.
    void FindUserAsync(std::string user_id, UserFound found, SocketWatch& loop) override;
    bool AsyncLookups() const override { return true; }
    void ForgetLoop(SocketWatch& loop) override;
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
