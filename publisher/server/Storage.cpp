/*
 * Opens PostgreSQL when a connection string is set and SQLite otherwise, migrating the store
 * before anyone gets it, and supplies the stores' clock and the blocking default for asynchronous
 * lookups.
 */
#include "publisher/server/Storage.h"

#include <chrono>

#include "publisher/server/PostgresStorage.h"
#include "publisher/server/SqliteStorage.h"

namespace Velmet::server {

int64_t UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Storage::FindUserAsync(std::string user_id, UserFound found, SocketWatch& /*loop*/) {
    std::optional<StoredUser> user;
    try {
        user = FindUser(user_id);
    } catch (const StorageError&) {
        return found(std::nullopt, true);
    }
    // Outside the try, so that a StorageError thrown by the callback itself is not taken for a
    // failed lookup and answered twice.
    found(std::move(user), false);
}

std::unique_ptr<Storage> OpenStorage(const StorageSettings& settings) {
    std::unique_ptr<Storage> storage;
    if (settings.database.empty()) {
        storage = std::make_unique<SqliteStorage>(settings.sqlite_path, settings.connections);
    } else {
        storage = std::make_unique<PostgresStorage>(settings.database, settings.connections);
    }
    storage->Migrate();
    return storage;
}

}  // namespace Velmet::server
