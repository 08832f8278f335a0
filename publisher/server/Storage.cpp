#include "publisher/server/Storage.h"

#include "publisher/server/PostgresStorage.h"
#include "publisher/server/SqliteStorage.h"

namespace Velmet::server {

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
