/*
 * Builds the SQL text of the account store's tables for SQLite and PostgreSQL from one shared
 * list. The caller applies the list in order and records how far it got, so an entry's place in
 * the list is its version number: the first makes the tables, the second adds an index.
 */
#include "publisher/server/Schema.h"

namespace Velmet::server {
namespace {

// Written once for both databases; the few words that differ are filled in.
std::vector<Schema::Migration> Build(const std::string& serialKey, const std::string& bytes) {
    // PostgreSQL wants a referenced table to exist already, so pictures comes before activities,
    // and gift_codes and users before redemptions. A database past an entry does not run it again,
    // so a later change belongs in a new entry at the end.
    return {
        {
            "CREATE TABLE users (user_id TEXT PRIMARY KEY, package_id TEXT NOT NULL,"
            " game_version TEXT NOT NULL DEFAULT '', created_at BIGINT NOT NULL,"
            " real_name_passed INTEGER NOT NULL DEFAULT 0, id_card_hash TEXT, real_name_at BIGINT)",
            "CREATE TABLE pictures (name TEXT PRIMARY KEY, content_type TEXT NOT NULL, bytes " + bytes +
                " NOT NULL, created_at BIGINT NOT NULL)",
            "CREATE TABLE activities (id " + serialKey +
                ", position INTEGER NOT NULL DEFAULT 0,"
                " picture TEXT REFERENCES pictures(name), img_url TEXT NOT NULL DEFAULT '',"
                " jump_url TEXT NOT NULL DEFAULT '', created_at BIGINT NOT NULL)",
            "CREATE TABLE gift_codes (code TEXT PRIMARY KEY, created_at BIGINT NOT NULL)",
            "CREATE TABLE gift_code_products (code TEXT NOT NULL REFERENCES gift_codes(code),"
            " position INTEGER NOT NULL, product TEXT NOT NULL, num INTEGER NOT NULL,"
            " PRIMARY KEY (code, position))",
            // The primary key is what makes a code redeemable once per user, whatever runs at once.
            "CREATE TABLE redemptions (code TEXT NOT NULL REFERENCES gift_codes(code),"
            " user_id TEXT NOT NULL REFERENCES users(user_id), redeemed_at BIGINT NOT NULL,"
            " PRIMARY KEY (code, user_id))",
        },
        {
            "CREATE INDEX redemptions_by_user ON redemptions (user_id)",
        },
    };
}

}  // namespace

// Both lists are built once, on the first call, and live until the program ends, so the returned
// reference stays valid.
const std::vector<Schema::Migration>& Schema::Migrations(Dialect dialect) {
    static const auto sqlite = Build("INTEGER PRIMARY KEY AUTOINCREMENT", "BLOB");
    static const auto postgres = Build("BIGSERIAL PRIMARY KEY", "BYTEA");
    return dialect == Dialect::Sqlite ? sqlite : postgres;
}

}  // namespace Velmet::server
