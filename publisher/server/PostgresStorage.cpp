/*
 * Stores users, activities, pictures, gift codes and redemptions in PostgreSQL. A synchronous
 * method leases a pooled connection for its whole length, runs its statements and copies the rows
 * into plain structs; writes that belong together share a PgTransaction. FindUserAsync goes
 * instead to the PgLoopLookups of the given loop, created at its first lookup and dropped by
 * ForgetLoop. MigrateTo has to build the tables before the queries on them can work. On leased
 * connections a database failure surfaces as StorageError, except in Healthy, which returns false.
 */
#include "publisher/server/PostgresStorage.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "publisher/server/ConnectionPool.h"
#include "publisher/server/PgConnection.h"
#include "publisher/server/PgLoopLookups.h"
#include "publisher/server/Schema.h"

namespace Velmet::server {
namespace {

// Any fixed number: the advisory lock that servers starting together take while they migrate.
constexpr int64_t kMigrationLock = 0x51564d4947;

std::vector<std::unique_ptr<PgConnection>> OpenPgConnections(const std::string& conninfo, int count) {
    std::vector<std::unique_ptr<PgConnection>> out;
    for (int i = 0; i < count; ++i) out.push_back(std::make_unique<PgConnection>(conninfo));
    return out;
}

}  // namespace

struct PostgresStorage::Impl {
    // A count below 1 becomes 1, so that the pool has a connection to lend.
    Impl(const std::string& conninfo, int count)
        : conninfo(conninfo), pool(OpenPgConnections(conninfo, count < 1 ? 1 : count)) {}
    ConnectionPool<PgConnection>::Lease Take() {
        auto c = pool.Take();
        // May block while it reconnects; if the connection stays broken, the caller's first Exec
        // throws.
        c->Revive();
        return c;
    }
    // The lock covers only the map. The returned reference stays valid while other loops are
    // added, because the map holds pointers and the objects themselves do not move.
    PgLoopLookups& LookupsOf(SocketWatch& loop) {
        std::lock_guard lock(loops_mutex);
        auto& lookups = loops[&loop];
        if (!lookups) lookups = std::make_unique<PgLoopLookups>(conninfo, loop);
        return *lookups;
    }

    const std::string conninfo;
    ConnectionPool<PgConnection> pool;
    // Each used only by its own loop's thread; the map itself is shared.
    std::mutex loops_mutex;
    // Each value keeps a reference to the loop that is its key, so ForgetLoop must remove the
    // entry before the loop is destroyed.
    std::unordered_map<SocketWatch*, std::unique_ptr<PgLoopLookups>> loops;
};

PostgresStorage::PostgresStorage(const std::string& connection, int connections)
    : _impl(std::make_unique<Impl>(connection, connections)) {}

PostgresStorage::~PostgresStorage() = default;

void PostgresStorage::Migrate() {
    MigrateTo(Schema::Latest());
}

void PostgresStorage::MigrateTo(int version) {
    auto c = _impl->Take();
    // Declared after the lease, so it is destroyed first and can roll back while the connection is
    // still held.
    PgTransaction t(*c);
    // Held until the transaction ends. A second server waits here, then reads the version the
    // first one committed and skips the steps already applied.
    c->Exec("SELECT pg_advisory_xact_lock($1)", {kMigrationLock});
    c->Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    int current = 0;
    const PgResult r = c->Exec("SELECT version FROM schema_version");
    if (r.Rows() > 0) {
        current = static_cast<int>(r.Int(0, 0));
    } else {
        c->Exec("INSERT INTO schema_version (version) VALUES (0)");
    }
    if (current > Schema::Latest())
        throw StorageError("the database's schema (version " + std::to_string(current) +
                           ") is newer than this server's (" + std::to_string(Schema::Latest()) + ")");
    const auto& migrations = Schema::Migrations(Schema::Dialect::Postgres);
    // Step v sits at index v - 1: going from version 2 to 4 runs migrations[2] and migrations[3].
    // A target at or below the current version runs nothing, and one past Latest() stops there.
    // Each string must hold a single statement, as PQexecParams accepts no more. PostgreSQL rolls
    // back schema changes too, so a step that throws undoes the whole run.
    for (int v = current + 1; v <= version && v <= Schema::Latest(); ++v) {
        for (const std::string& sql : migrations[static_cast<size_t>(v - 1)]) c->Exec(sql.c_str());
        c->Exec("UPDATE schema_version SET version = $1", {int64_t{v}});
    }
    t.Commit();
}

// Needs the table that MigrateTo creates; without it the query throws.
int PostgresStorage::SchemaVersion() {
    auto c = _impl->Take();
    const PgResult r = c->Exec("SELECT version FROM schema_version");
    return r.Rows() > 0 ? static_cast<int>(r.Int(0, 0)) : 0;
}

// Take first tries to reopen a connection known to be broken, so the check can pass again after a
// database restart.
bool PostgresStorage::Healthy() {
    try {
        auto c = _impl->Take();
        return c->Exec("SELECT 1").Rows() == 1;
    } catch (const StorageError&) {
        return false;
    }
}

std::optional<StoredUser> PostgresStorage::FindUser(std::string_view user_id) {
    auto c = _impl->Take();
    const PgResult r =
        c->Exec("SELECT user_id, package_id, real_name_passed FROM users WHERE user_id = $1", {user_id});
    if (r.Rows() == 0) return std::nullopt;
    return StoredUser{r.Text(0, 0), r.Text(0, 1), r.Int(0, 2) != 0};
}

void PostgresStorage::FindUserAsync(std::string user_id, UserFound found, SocketWatch& loop) {
    _impl->LookupsOf(loop).Find(std::move(user_id), std::move(found));
}

void PostgresStorage::ForgetLoop(SocketWatch& loop) {
    std::unique_ptr<PgLoopLookups> lookups;
    {
        std::lock_guard lock(_impl->loops_mutex);
        const auto it = _impl->loops.find(&loop);
        if (it == _impl->loops.end()) return;
        // Destroying the lookups runs their callbacks. They leave the map first, so a callback
        // that leads back to LookupsOf does not lock the mutex twice.
        lookups = std::move(it->second);
        _impl->loops.erase(it);
    }
    lookups.reset();  // answers what is still out, outside the lock
}

void PostgresStorage::CreateUser(const StoredUser& user, std::string_view game_version) {
    auto c = _impl->Take();
    c->Exec(
        "INSERT INTO users (user_id, package_id, game_version, created_at, real_name_passed)"
        " VALUES ($1, $2, $3, $4, $5)",
        {user.user_id, user.package_id, game_version, UnixSeconds(), int64_t{user.real_name_passed}});
}

void PostgresStorage::RecordRealName(std::string_view user_id, std::string_view id_card_hash) {
    auto c = _impl->Take();
    c->Exec("UPDATE users SET real_name_passed = 1, id_card_hash = $2, real_name_at = $3 WHERE user_id = $1",
            {user_id, id_card_hash, UnixSeconds()});
}

// The id settles the order of activities that share a position. A null picture, which AddActivity
// writes for an empty one, reads as an empty string again.
std::vector<StoredActivity> PostgresStorage::Activities() {
    auto c = _impl->Take();
    const PgResult r = c->Exec(
        "SELECT id, position, COALESCE(picture, ''), img_url, jump_url FROM activities ORDER BY position, "
        "id");
    std::vector<StoredActivity> out;
    for (int i = 0; i < r.Rows(); ++i)
        out.push_back({r.Int(i, 0), static_cast<int>(r.Int(i, 1)), r.Text(i, 2), r.Text(i, 3), r.Text(i, 4)});
    return out;
}

int64_t PostgresStorage::AddActivity(const StoredActivity& a) {
    auto c = _impl->Take();
    const PgResult r = c->Exec(
        "INSERT INTO activities (position, picture, img_url, jump_url, created_at)"
        " VALUES ($1, $2, $3, $4, $5) RETURNING id",
        {int64_t{a.position}, PgParam::NullIfEmpty(a.picture), a.img_url, a.jump_url, UnixSeconds()});
    return r.Int(0, 0);
}

bool PostgresStorage::RemoveActivity(int64_t id) {
    auto c = _impl->Take();
    return c->Exec("DELETE FROM activities WHERE id = $1", {id}).Affected() > 0;
}

// The first picture stored under a name stays, and a later one is dropped without an error. The
// bytes go in binary because a text parameter would end at the first zero byte.
void PostgresStorage::PutPicture(std::string_view name, const StoredPicture& picture) {
    auto c = _impl->Take();
    c->Exec(
        "INSERT INTO pictures (name, content_type, bytes, created_at) VALUES ($1, $2, $3, $4)"
        " ON CONFLICT (name) DO NOTHING",
        {name, picture.content_type, PgParam::Bytes(picture.bytes), UnixSeconds()});
}

std::optional<StoredPicture> PostgresStorage::GetPicture(std::string_view name) {
    auto c = _impl->Take();
    // Binary results: the bytes as they are (the text column reads the same either way).
    const PgResult r = c->Exec("SELECT content_type, bytes FROM pictures WHERE name = $1", {name}, true);
    if (r.Rows() == 0) return std::nullopt;
    return StoredPicture{r.Text(0, 0), r.Text(0, 1)};
}

// The code and its products commit together, so Redeem cannot find a code whose products are still
// being added.
bool PostgresStorage::AddGiftCode(const StoredGiftCode& code) {
    auto c = _impl->Take();
    PgTransaction t(*c);
    const PgResult r =
        c->Exec("INSERT INTO gift_codes (code, created_at) VALUES ($1, $2) ON CONFLICT (code) DO NOTHING",
                {code.code, UnixSeconds()});
    // The code exists already; the transaction rolls back on return.
    if (r.Affected() == 0) return false;
    int64_t position = 0;
    for (const StoredProduct& p : code.products)
        c->Exec("INSERT INTO gift_code_products (code, position, product, num) VALUES ($1, $2, $3, $4)",
                {code.code, position++, p.product, int64_t{p.num}});
    t.Commit();
    return true;
}

std::vector<StoredGiftCode> PostgresStorage::GiftCodes() {
    auto c = _impl->Take();
    std::vector<StoredGiftCode> out;
    // Maps a code to its place in out, not to a pointer, since push_back may move the elements.
    std::map<std::string, size_t> index;
    const PgResult codes = c->Exec(
        "SELECT g.code, (SELECT COUNT(*) FROM redemptions r WHERE r.code = g.code) FROM gift_codes g"
        " ORDER BY g.created_at, g.code");
    for (int i = 0; i < codes.Rows(); ++i) {
        index[codes.Text(i, 0)] = out.size();
        out.push_back({codes.Text(i, 0), {}, codes.Int(i, 1)});
    }
    const PgResult products =
        c->Exec("SELECT code, product, num FROM gift_code_products ORDER BY code, position");
    for (int i = 0; i < products.Rows(); ++i) {
        const auto it = index.find(products.Text(i, 0));
        // The two queries see separate snapshots: a code added between them has products here but
        // no entry, and is left out.
        if (it != index.end())
            out[it->second].products.push_back({products.Text(i, 1), static_cast<int>(products.Int(i, 2))});
    }
    return out;
}

// The insert decides the outcome: one affected row means that the code exists and this user had
// not redeemed it yet. An empty result stands alike for an unknown code, a repeated redemption and
// a code without products.
std::vector<StoredProduct> PostgresStorage::Redeem(std::string_view code, std::string_view user_id) {
    auto c = _impl->Take();
    PgTransaction t(*c);
    // A second transaction inserting the same (code, user) waits for the first and then inserts nothing.
    const PgResult inserted = c->Exec(
        "INSERT INTO redemptions (code, user_id, redeemed_at) SELECT code, $2, $3 FROM gift_codes"
        " WHERE code = $1 ON CONFLICT (code, user_id) DO NOTHING",
        {code, user_id, UnixSeconds()});
    std::vector<StoredProduct> granted;
    if (inserted.Affected() == 1) {
        const PgResult r =
            c->Exec("SELECT product, num FROM gift_code_products WHERE code = $1 ORDER BY position", {code});
        for (int i = 0; i < r.Rows(); ++i) granted.push_back({r.Text(i, 0), static_cast<int>(r.Int(i, 1))});
    }
    t.Commit();
    return granted;
}

StoredCounts PostgresStorage::Counts() {
    auto c = _impl->Take();
    // A single statement, so that the five counts come from the same snapshot.
    const PgResult r = c->Exec(
        "SELECT (SELECT COUNT(*) FROM users), (SELECT COUNT(*) FROM users WHERE real_name_passed = 1),"
        " (SELECT COUNT(*) FROM activities), (SELECT COUNT(*) FROM gift_codes), (SELECT COUNT(*) FROM "
        "redemptions)");
    return {r.Int(0, 0), r.Int(0, 1), r.Int(0, 2), r.Int(0, 3), r.Int(0, 4)};
}

}  // namespace Velmet::server
