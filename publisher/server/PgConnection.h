#pragma once
#include <libpq-fe.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "publisher/server/Storage.h"

namespace Velmet::server {

// A statement parameter: text (numbers as their digits), raw bytes, or null.
struct PgParam {
    std::string value;
    bool binary = false;
    bool null = false;
    PgParam(std::string_view text) : value(text) {}
    PgParam(const std::string& text) : value(text) {}
    PgParam(const char* text) : value(text) {}
    PgParam(int64_t n) : value(std::to_string(n)) {}
    static PgParam Bytes(std::string_view bytes) {
        PgParam p{bytes};
        p.binary = true;
        return p;
    }
    static PgParam NullIfEmpty(std::string_view text) {
        PgParam p{text};
        p.null = text.empty();
        return p;
    }
};

// A statement's result, cleared when it goes.
class PgResult {
  public:
    explicit PgResult(PGresult* r) : _r(r) {}
    PgResult(PgResult&& o) noexcept : _r(o._r) { o._r = nullptr; }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    ~PgResult() { PQclear(_r); }

    int Rows() const { return PQntuples(_r); }
    std::string Text(int row, int col) const {
        return std::string(PQgetvalue(_r, row, col), static_cast<size_t>(PQgetlength(_r, row, col)));
    }
    int64_t Int(int row, int col) const { return std::stoll(Text(row, col)); }
    int64_t Affected() const {
        const char* n = PQcmdTuples(_r);
        return n && *n ? std::stoll(n) : 0;
    }

  private:
    PGresult* _r;
};

// One libpq connection, used by one thread at a time.
class PgConnection {
  public:
    // Throws StorageError when the database cannot be reached.
    explicit PgConnection(const std::string& conninfo);
    ~PgConnection() { PQfinish(_c); }
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // A connection the server closed (a restart, a fail-over) is opened again before it is lent out.
    void Revive();

    // Every value goes as a bound parameter; never as SQL text.
    PgResult Exec(const char* sql, std::initializer_list<PgParam> params = {}, bool binaryResult = false);

  private:
    PgResult Checked(PGresult* r);
    PGconn* _c;
};

// A transaction that rolls back unless committed.
class PgTransaction {
  public:
    explicit PgTransaction(PgConnection& c) : _c(c) { _c.Exec("BEGIN"); }
    ~PgTransaction() {
        if (_done) return;
        try {
            _c.Exec("ROLLBACK");
        } catch (const StorageError&) {
            // The connection is gone; the server rolls the transaction back itself.
        }
    }
    void Commit() {
        _c.Exec("COMMIT");
        _done = true;
    }

  private:
    PgConnection& _c;
    bool _done = false;
};

}  // namespace Velmet::server
