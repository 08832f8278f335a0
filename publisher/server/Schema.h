#pragma once
#include <string>
#include <vector>

namespace Velmet::server {

// The account server's tables, as numbered migrations for each database. Migration n brings a
// database at version n - 1 to version n; the version lives in the table schema_version.
class Schema {
  public:
    enum class Dialect { Sqlite, Postgres };
    using Migration = std::vector<std::string>;  // statements, run in one transaction

    static const std::vector<Migration>& Migrations(Dialect dialect);
    static int Latest() { return static_cast<int>(Migrations(Dialect::Sqlite).size()); }
};

}  // namespace Velmet::server
