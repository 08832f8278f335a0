/*
 * Opens a libpq connection, reopens it once libpq knows it is broken, and runs each statement with
 * its values bound beside the SQL; a failure becomes a StorageError with the database's message.
 */
#include "publisher/server/PgConnection.h"

#include <vector>

namespace Velmet::server {

PgConnection::PgConnection(const std::string& conninfo) : _c(PQconnectdb(conninfo.c_str())) {
    if (!_c || PQstatus(_c) != CONNECTION_OK) {
        const std::string message = _c ? PQerrorMessage(_c) : "out of memory";
        // The message is copied first because it lives inside the connection. A constructor that
        // throws gets no destructor call, so the connection is freed here.
        PQfinish(_c);
        throw StorageError("PostgreSQL: cannot connect: " + message);
    }
    PQsetNoticeProcessor(
        _c, [](void*, const char*) {}, nullptr);
}

void PgConnection::Revive() {
    // PQreset returns nothing; if it fails, the next Exec throws.
    if (PQstatus(_c) == CONNECTION_BAD) PQreset(_c);
}

namespace {

// Every value goes as a bound parameter; never as SQL text.
struct PgParams {
    // Keeps pointers into the strings of params, so the list must outlive the query.
    explicit PgParams(std::initializer_list<PgParam> params) {
        for (const PgParam& p : params) {
            values.push_back(p.null ? nullptr : p.value.data());
            lengths.push_back(static_cast<int>(p.value.size()));
            formats.push_back(p.binary ? 1 : 0);
        }
    }
    int Count() const { return static_cast<int>(values.size()); }
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
};

}  // namespace

// Takes ownership of the result: a failed one is cleared once its message is copied, a good one
// passes to PgResult. A null result counts as failed.
PgResult PgConnection::Checked(PGresult* r) {
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const std::string message = r ? PQresultErrorMessage(r) : PQerrorMessage(_c);
        PQclear(r);
        throw StorageError("PostgreSQL: " + message);
    }
    return PgResult(r);
}

PgResult PgConnection::Exec(const char* sql, std::initializer_list<PgParam> params, bool binaryResult) {
    const PgParams p(params);
    return Checked(PQexecParams(_c, sql, p.Count(), nullptr, p.values.data(), p.lengths.data(),
                                p.formats.data(), binaryResult ? 1 : 0));
}

}  // namespace Velmet::server
