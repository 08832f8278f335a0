/*
 * Keeps users, activities, pictures, gift codes and redemptions in SQLite, through prepared
 * statements on a pool of connections. A read takes a connection straight from the pool; a write
 * goes through Impl::Write(), which first waits for this process's single writing turn. Locals are
 * declared in the order connection, transaction, statement, so they are undone in reverse: the
 * statement resets, an uncommitted transaction rolls back, and only then does the connection go
 * back. New users alone take a longer path, gathered into shared commits.
 */
#include "publisher/server/SqliteStorage.h"

#include <sqlite3.h>

#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <unordered_map>

#include "publisher/server/ConnectionPool.h"
#include "publisher/server/Schema.h"

namespace Velmet::server {
namespace {

// One prepared statement of a connection, reset and unbound when it goes out of use.
class SqliteStatement {
  public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* s) : _db(db), _s(s) {}
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    // The handle stays in its connection's cache, so it is reset, not finalized. Clearing frees
    // the bound copies, which a reset alone keeps. The code that reset returns only repeats an
    // error Step() has thrown.
    ~SqliteStatement() {
        sqlite3_reset(_s);
        sqlite3_clear_bindings(_s);
    }

    SqliteStatement& Bind(int i, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's view may
        // end before the statement is stepped.
        Check(sqlite3_bind_text(_s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    SqliteStatement& Bind(int i, int64_t value) {
        Check(sqlite3_bind_int64(_s, i, value));
        return *this;
    }
    SqliteStatement& BindBlob(int i, std::string_view bytes) {
        Check(sqlite3_bind_blob64(_s, i, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
        return *this;
    }
    SqliteStatement& BindNullIfEmpty(int i, std::string_view text) {
        if (text.empty()) {
            Check(sqlite3_bind_null(_s, i));
            return *this;
        }
        return Bind(i, text);
    }
    // True while there is a row.
    bool Step() {
        const int rc = sqlite3_step(_s);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StorageError(std::string("SQLite: ") + sqlite3_errmsg(_db));
    }
    void Run() {
        while (Step()) {
        }
    }
    std::string Text(int col) const {
        // Fetched before its length, because this call may convert the value and the byte count
        // must be that of the converted text. The pointer lasts only until the next step or reset,
        // hence the copy.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(_s, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(_s, col))) : std::string();
    }
    std::string Blob(int col) const {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(_s, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(_s, col))) : std::string();
    }
    int64_t Int(int col) const { return sqlite3_column_int64(_s, col); }

  private:
    void Check(int rc) const {
        if (rc != SQLITE_OK) throw StorageError(std::string("SQLite: ") + sqlite3_errmsg(_db));
    }
    sqlite3* _db;
    sqlite3_stmt* _s;
};

class SqliteConnection {
  public:
    explicit SqliteConnection(const std::string& path) {
        // NOMUTEX drops SQLite's own locking of the connection, so only one thread at a time may
        // use it; callers reach it through a pool lease.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
            // A failed open usually still yields a handle, which must be closed here since no
            // destructor runs when a constructor throws. The message is copied first because
            // closing frees it.
            const std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
            sqlite3_close(_db);
            throw StorageError("SQLite: cannot open " + path + ": " + message);
        }
        sqlite3_extended_result_codes(_db, 1);
        sqlite3_busy_timeout(_db, 5000);
        Exec("PRAGMA foreign_keys = ON");
        Exec("PRAGMA synchronous = FULL");
    }
    ~SqliteConnection() {
        // Statements go first: sqlite3_close refuses a connection that still has some and would
        // leave it open.
        for (auto& [sql, s] : _statements) sqlite3_finalize(s);
        sqlite3_close(_db);
    }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : sqlite3_errmsg(_db);
            sqlite3_free(error);
            throw StorageError("SQLite: " + message);
        }
    }
    // Statements are prepared once per connection and kept.
    SqliteStatement Prepare(const char* sql) {
        // The key is the pointer, not the text, so `sql` has to be a string literal or otherwise
        // stay unchanged at its address; a reused buffer would fetch the statement of its earlier
        // text. A failed prepare leaves the entry null, and the next call tries again. Two live
        // wrappers for the same pointer would share one handle, and the first to end would reset
        // the other.
        sqlite3_stmt*& s = _statements[sql];
        if (!s && sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            throw StorageError(std::string("SQLite: ") + sqlite3_errmsg(_db));
        return SqliteStatement(_db, s);
    }
    // Survives the reset of the statement that made the changes, but the connection's next INSERT,
    // UPDATE or DELETE replaces it.
    int64_t Changes() const { return sqlite3_changes64(_db); }
    int64_t LastId() const { return sqlite3_last_insert_rowid(_db); }
    sqlite3* Handle() const { return _db; }

  private:
    sqlite3* _db = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> _statements;
};

// BEGIN IMMEDIATE takes the write lock up front, so a transaction that reads and then writes never
// fails half-way on a lock another writer holds; one that is not committed rolls back.
class SqliteTransaction {
  public:
    explicit SqliteTransaction(SqliteConnection& c) : _c(c) { _c.Exec("BEGIN IMMEDIATE"); }
    ~SqliteTransaction() {
        // Reached after an early return, an exception or a COMMIT that threw. The result is
        // ignored, since SQLite may have rolled back by itself already and then has nothing left
        // to undo.
        if (!_done) sqlite3_exec(_c.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        _c.Exec("COMMIT");
        _done = true;
    }

  private:
    SqliteConnection& _c;
    bool _done = false;
};

constexpr const char* kVersionTable = "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";

std::vector<std::unique_ptr<SqliteConnection>> OpenSqliteConnections(const std::string& path, int count) {
    std::vector<std::unique_ptr<SqliteConnection>> out;
    out.push_back(std::make_unique<SqliteConnection>(path));
    // A store in memory (tests, fuzzing) has no file to share: one connection, no journal to speak of.
    if (path == SqliteStorage::kInMemory) {
        out.front()->Exec(kVersionTable);
        return out;
    }
    // The write-ahead log is a property of the file, recorded with its first write: set and written
    // once, before the other connections open, so that they all find it.
    {
        SqliteStatement wal = out.front()->Prepare("PRAGMA journal_mode = WAL");
        if (!wal.Step() || wal.Text(0) != "wal")
            throw StorageError("SQLite: " + path + " cannot use a WAL journal");
    }
    out.front()->Exec(kVersionTable);
    for (int i = 1; i < count; ++i) out.push_back(std::make_unique<SqliteConnection>(path));
    return out;
}

}  // namespace

struct SqliteStorage::Impl {
    Impl(const std::string& path, int count) : pool(OpenSqliteConnections(path, count < 1 ? 1 : count)) {}

    // A connection for writing. Writers of this process take turns here rather than on the file's
    // lock, whose busy handler sleeps in growing steps; other processes still meet the file's lock.
    struct Writer {
        // Members are destroyed in reverse order, so the connection is back in the pool before the
        // next writer gets its turn.
        std::unique_lock<std::mutex> turn;
        ConnectionPool<SqliteConnection>::Lease lease;
        SqliteConnection* operator->() const { return lease.operator->(); }
        SqliteConnection& operator*() const { return *lease; }
    };
    Writer Write() {
        // The turn comes before the connection: a writer still waiting holds none, so a queue of
        // writers cannot drain the pool that readers share.
        std::unique_lock turn(write_mutex);
        return Writer{std::move(turn), pool.Take()};
    }

    // New users, many at a time: every commit waits for the disk, so the users that arrive while one is
    // being written go into the next commit together. Each call returns once its user is committed (or
    // with its own error), as alone.
    void CreateUser(const StoredUser& user, std::string_view game_version) {
        // `me` lives on this call's stack while other threads reach it through `batch`, which
        // holds because the call stays until `done` is set. Whoever finds no commit running
        // commits the whole batch for everyone. Say A commits alone while B and C queue up: when A
        // finishes, one of them commits both and the other finds itself done.
        PendingUser me{&user, game_version, nullptr, false};
        std::unique_lock lock(batch_mutex);
        batch.push_back(&me);
        while (!me.done) {
            if (committing) {
                batch_done.wait(lock);
                continue;
            }
            // Cleared in the same hold of the lock that sets `done`. A caller that sees neither
            // set therefore still has its entry in `batch`, and the batch it takes includes
            // itself.
            committing = true;
            std::vector<PendingUser*> users;
            users.swap(batch);
            // Unlocked so that new users can queue meanwhile. CommitUsers() must let no exception
            // out, or `committing` would stay true and later callers would wait forever.
            lock.unlock();
            CommitUsers(users);
            lock.lock();
            for (PendingUser* u : users) u->done = true;
            committing = false;
            batch_done.notify_all();
        }
        if (me.error) std::rethrow_exception(me.error);
    }

    struct PendingUser {
        const StoredUser* user;
        std::string_view game_version;
        std::exception_ptr error;
        bool done;
    };

    // One transaction for all; a user whose insert fails (an id taken, say) is rolled back alone.
    void CommitUsers(const std::vector<PendingUser*>& users) {
        try {
            auto c = Write();
            SqliteTransaction t(*c);
            for (PendingUser* u : users) {
                c->Exec("SAVEPOINT user");
                try {
                    c->Prepare(
                         "INSERT INTO users (user_id, package_id, game_version, created_at, real_name_passed)"
                         " VALUES (?1, ?2, ?3, ?4, ?5)")
                        .Bind(1, u->user->user_id)
                        .Bind(2, u->user->package_id)
                        .Bind(3, u->game_version)
                        .Bind(4, UnixSeconds())
                        .Bind(5, int64_t{u->user->real_name_passed})
                        .Run();
                } catch (const StorageError&) {
                    u->error = std::current_exception();
                    // ROLLBACK TO undoes the insert but leaves the savepoint open, so the RELEASE
                    // below is needed on both paths.
                    c->Exec("ROLLBACK TO user");
                }
                c->Exec("RELEASE user");
            }
            t.Commit();
        } catch (...) {
            // The shared part failed, such as the BEGIN or the COMMIT, and unwinding has already
            // rolled the transaction back, so no user was stored. Those with an error of their own
            // keep it.
            for (PendingUser* u : users)
                if (!u->error) u->error = std::current_exception();
        }
    }

    std::mutex write_mutex;
    ConnectionPool<SqliteConnection> pool;
    std::mutex batch_mutex;
    std::condition_variable batch_done;
    std::vector<PendingUser*> batch;
    bool committing = false;
};

SqliteStorage::SqliteStorage(const std::string& path, int connections)
    : _impl(std::make_unique<Impl>(path, connections)) {}

SqliteStorage::~SqliteStorage() = default;

void SqliteStorage::Migrate() {
    MigrateTo(Schema::Latest());
}

void SqliteStorage::MigrateTo(int version) {
    auto c = _impl->Write();
    // The version is read under the write lock, so of two servers starting together the second
    // sees what the first applied. A migration that fails leaves the old schema and version in
    // place.
    SqliteTransaction t(*c);
    c->Exec(kVersionTable);
    int current = 0;
    {
        // The block resets this SELECT before the migrations run, since SQLite refuses changes
        // such as DROP TABLE while a statement is still reading.
        SqliteStatement s = c->Prepare("SELECT version FROM schema_version");
        if (s.Step()) {
            current = static_cast<int>(s.Int(0));
        } else {
            c->Exec("INSERT INTO schema_version (version) VALUES (0)");
        }
    }
    if (current > Schema::Latest())
        throw StorageError("the database's schema (version " + std::to_string(current) +
                           ") is newer than this server's (" + std::to_string(Schema::Latest()) + ")");
    const auto& migrations = Schema::Migrations(Schema::Dialect::Sqlite);
    // Version v is reached by migrations[v - 1]: going from 2 to 4 runs entries 2 and 3. A
    // `version` at or below the current one applies nothing.
    for (int v = current + 1; v <= version && v <= Schema::Latest(); ++v) {
        for (const std::string& sql : migrations[static_cast<size_t>(v - 1)]) c->Exec(sql);
        c->Prepare("UPDATE schema_version SET version = ?1").Bind(1, int64_t{v}).Run();
    }
    t.Commit();
}

int SqliteStorage::SchemaVersion() {
    auto c = _impl->pool.Take();
    SqliteStatement s = c->Prepare("SELECT version FROM schema_version");
    return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

bool SqliteStorage::Healthy() {
    try {
        auto c = _impl->pool.Take();
        SqliteStatement s = c->Prepare("SELECT 1");
        return s.Step() && s.Int(0) == 1;
    } catch (const StorageError&) {
        return false;
    }
}

std::optional<StoredUser> SqliteStorage::FindUser(std::string_view user_id) {
    auto c = _impl->pool.Take();
    SqliteStatement s =
        c->Prepare("SELECT user_id, package_id, real_name_passed FROM users WHERE user_id = ?1");
    s.Bind(1, user_id);
    if (!s.Step()) return std::nullopt;
    return StoredUser{s.Text(0), s.Text(1), s.Int(2) != 0};
}

void SqliteStorage::CreateUser(const StoredUser& user, std::string_view game_version) {
    _impl->CreateUser(user, game_version);
}

void SqliteStorage::RecordRealName(std::string_view user_id, std::string_view id_card_hash) {
    auto c = _impl->Write();
    c->Prepare(
         "UPDATE users SET real_name_passed = 1, id_card_hash = ?2, real_name_at = ?3 WHERE user_id = ?1")
        .Bind(1, user_id)
        .Bind(2, id_card_hash)
        .Bind(3, UnixSeconds())
        .Run();
}

std::vector<StoredActivity> SqliteStorage::Activities() {
    auto c = _impl->pool.Take();
    SqliteStatement s = c->Prepare(
        "SELECT id, position, COALESCE(picture, ''), img_url, jump_url FROM activities ORDER BY position, "
        "id");
    std::vector<StoredActivity> out;
    while (s.Step()) out.push_back({s.Int(0), static_cast<int>(s.Int(1)), s.Text(2), s.Text(3), s.Text(4)});
    return out;
}

int64_t SqliteStorage::AddActivity(const StoredActivity& a) {
    auto c = _impl->Write();
    c->Prepare(
         "INSERT INTO activities (position, picture, img_url, jump_url, created_at)"
         " VALUES (?1, ?2, ?3, ?4, ?5)")
        .Bind(1, int64_t{a.position})
        .BindNullIfEmpty(2, a.picture)
        .Bind(3, a.img_url)
        .Bind(4, a.jump_url)
        .Bind(5, UnixSeconds())
        .Run();
    return c->LastId();
}

bool SqliteStorage::RemoveActivity(int64_t id) {
    auto c = _impl->Write();
    c->Prepare("DELETE FROM activities WHERE id = ?1").Bind(1, id).Run();
    return c->Changes() > 0;
}

void SqliteStorage::PutPicture(std::string_view name, const StoredPicture& picture) {
    auto c = _impl->Write();
    c->Prepare(
         "INSERT INTO pictures (name, content_type, bytes, created_at) VALUES (?1, ?2, ?3, ?4)"
         " ON CONFLICT (name) DO NOTHING")
        .Bind(1, name)
        .Bind(2, picture.content_type)
        .BindBlob(3, picture.bytes)
        .Bind(4, UnixSeconds())
        .Run();
}

std::optional<StoredPicture> SqliteStorage::GetPicture(std::string_view name) {
    auto c = _impl->pool.Take();
    SqliteStatement s = c->Prepare("SELECT content_type, bytes FROM pictures WHERE name = ?1");
    s.Bind(1, name);
    if (!s.Step()) return std::nullopt;
    return StoredPicture{s.Text(0), s.Blob(1)};
}

bool SqliteStorage::AddGiftCode(const StoredGiftCode& code) {
    auto c = _impl->Write();
    SqliteTransaction t(*c);
    c->Prepare("INSERT INTO gift_codes (code, created_at) VALUES (?1, ?2) ON CONFLICT (code) DO NOTHING")
        .Bind(1, code.code)
        .Bind(2, UnixSeconds())
        .Run();
    if (c->Changes() == 0) return false;
    int64_t position = 0;
    // Positions count from 0 in the order given, and GiftCodes() and Redeem() sort by them. An
    // insert that throws takes the code's own row back with it.
    for (const StoredProduct& p : code.products) {
        c->Prepare("INSERT INTO gift_code_products (code, position, product, num) VALUES (?1, ?2, ?3, ?4)")
            .Bind(1, code.code)
            .Bind(2, position++)
            .Bind(3, p.product)
            .Bind(4, int64_t{p.num})
            .Run();
    }
    t.Commit();
    return true;
}

std::vector<StoredGiftCode> SqliteStorage::GiftCodes() {
    auto c = _impl->pool.Take();
    std::vector<StoredGiftCode> out;
    // Maps a code to its place in `out`. Codes come by age but products by code: with B older than
    // A, `out` is B, A while A's products arrive first.
    std::map<std::string, size_t> index;
    {
        SqliteStatement s = c->Prepare(
            "SELECT g.code, (SELECT COUNT(*) FROM redemptions r WHERE r.code = g.code) FROM gift_codes g"
            " ORDER BY g.created_at, g.code");
        while (s.Step()) {
            index[s.Text(0)] = out.size();
            out.push_back({s.Text(0), {}, s.Int(1)});
        }
    }
    SqliteStatement p =
        c->Prepare("SELECT code, product, num FROM gift_code_products ORDER BY code, position");
    while (p.Step()) {
        // The two queries are separate reads, so a code added between them has products but no
        // entry here, and those are skipped.
        const auto it = index.find(p.Text(0));
        if (it != index.end()) out[it->second].products.push_back({p.Text(1), static_cast<int>(p.Int(2))});
    }
    return out;
}

std::vector<StoredProduct> SqliteStorage::Redeem(std::string_view code, std::string_view user_id) {
    auto c = _impl->Write();
    SqliteTransaction t(*c);
    // The insert is also the check: it adds a row only when the code exists and this user has none
    // for it. Changes() is then 1 for a first redemption and 0 otherwise, with no gap between
    // looking and recording.
    c->Prepare(
         "INSERT INTO redemptions (code, user_id, redeemed_at) SELECT code, ?2, ?3 FROM gift_codes"
         " WHERE code = ?1 ON CONFLICT (code, user_id) DO NOTHING")
        .Bind(1, code)
        .Bind(2, user_id)
        .Bind(3, UnixSeconds())
        .Run();
    std::vector<StoredProduct> granted;
    if (c->Changes() == 1) {
        SqliteStatement s =
            c->Prepare("SELECT product, num FROM gift_code_products WHERE code = ?1 ORDER BY position");
        s.Bind(1, code);
        while (s.Step()) granted.push_back({s.Text(0), static_cast<int>(s.Int(1))});
    }
    t.Commit();
    return granted;
}

StoredCounts SqliteStorage::Counts() {
    auto c = _impl->pool.Take();
    // A single statement reads one snapshot, so the counts agree with each other. Their order must
    // match StoredCounts' members.
    SqliteStatement s = c->Prepare(
        "SELECT (SELECT COUNT(*) FROM users), (SELECT COUNT(*) FROM users WHERE real_name_passed = 1),"
        " (SELECT COUNT(*) FROM activities), (SELECT COUNT(*) FROM gift_codes), (SELECT COUNT(*) FROM "
        "redemptions)");
    if (!s.Step()) return {};
    return {s.Int(0), s.Int(1), s.Int(2), s.Int(3), s.Int(4)};
}

}  // namespace Velmet::server
