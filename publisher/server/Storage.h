#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Velmet::server {

class SocketWatch;

// A failure of the database (unreachable, full, a broken file): the request that met it gets an error
// reply and nothing it meant to change is kept.
class StorageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct StoredUser {
    std::string user_id;
    std::string package_id;
    bool real_name_passed = false;
};

struct StoredProduct {
    std::string product;
    int num = 0;
};

struct StoredActivity {
    int64_t id = 0;
    int position = 0;
    std::string picture;  // a picture kept by this server (its name), or
    std::string img_url;  // a picture elsewhere
    std::string jump_url;
};

struct StoredPicture {
    std::string content_type;
    std::string bytes;
};

struct StoredCounts {
    int64_t users = 0;
    int64_t real_name_passed = 0;
    int64_t activities = 0;
    int64_t gift_codes = 0;
    int64_t redemptions = 0;
};

struct StoredGiftCode {
    std::string code;
    std::vector<StoredProduct> products;
    int64_t redemptions = 0;
};

// Everything the account server keeps. One interface over SQLite and PostgreSQL; every value reaches
// the database as a bound parameter. Implementations are safe to use from many threads at once.
class Storage {
  public:
    virtual ~Storage() = default;

    virtual std::string Kind() const = 0;  // "sqlite" or "postgresql"
    // Creates the schema, or brings an older one up to date; refuses a newer one.
    virtual void Migrate() = 0;
    virtual int SchemaVersion() = 0;
    // A round trip to the database.
    virtual bool Healthy() = 0;

    virtual std::optional<StoredUser> FindUser(std::string_view user_id) = 0;
    // The answer of a lookup made without holding the caller's thread; `failed` when the store could
    // not be asked (the user is then unknown either way).
    using UserFound = std::function<void(std::optional<StoredUser> user, bool failed)>;
    // Looks a user up for a request on the event loop `loop` and calls `found` once. A store a round
    // trip away answers later, on that loop, without blocking it (and says so in AsyncLookups()); this
    // one answers at once.
    virtual void FindUserAsync(std::string user_id, UserFound found, SocketWatch& loop);
    virtual bool AsyncLookups() const { return false; }
    // The loop is ending: what the store keeps for it goes, lookups still out answered as failed. On
    // the loop's thread, once it runs no more.
    virtual void ForgetLoop(SocketWatch& /*loop*/) {}
    virtual void CreateUser(const StoredUser& user, std::string_view game_version) = 0;
    // Records that the user passed the real-name check, with the keyed hash of the number checked.
    virtual void RecordRealName(std::string_view user_id, std::string_view id_card_hash) = 0;

    // In display order (position, then id).
    virtual std::vector<StoredActivity> Activities() = 0;
    virtual int64_t AddActivity(const StoredActivity& activity) = 0;
    virtual bool RemoveActivity(int64_t id) = 0;
    // Keeps a picture under its name; a picture already kept under that name stays as it is.
    virtual void PutPicture(std::string_view name, const StoredPicture& picture) = 0;
    virtual std::optional<StoredPicture> GetPicture(std::string_view name) = 0;

    // False when the code exists already.
    virtual bool AddGiftCode(const StoredGiftCode& code) = 0;
    virtual std::vector<StoredGiftCode> GiftCodes() = 0;
    // The code's products when this user had not redeemed it yet, recording the redemption in the
    // same transaction; empty for an unknown code or one this user has redeemed. Concurrent calls for
    // one code and user grant it once.
    virtual std::vector<StoredProduct> Redeem(std::string_view code, std::string_view user_id) = 0;

    virtual StoredCounts Counts() = 0;
};

struct StorageSettings {
    std::string sqlite_path;  // used when `database` is empty
    std::string database;     // a PostgreSQL connection string (key=value or postgresql:// URI)
    int connections = 8;
};

// Seconds since 1970 UTC: the time stamps the stores keep.
int64_t UnixSeconds();

// Opens (and migrates) the store the settings name; throws StorageError.
std::unique_ptr<Storage> OpenStorage(const StorageSettings& settings);

}  // namespace Velmet::server
