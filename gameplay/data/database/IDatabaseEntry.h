#pragma once
#include <cstdint>

namespace qv {

// A definition kept in an ObjectDatabase: it knows its position there, which is what saved lists of
// owned definitions store.
class IDatabaseEntry {
  public:
    virtual ~IDatabaseEntry() = default;
    virtual int32_t DatabaseIndex() const = 0;
    virtual void SetDatabaseIndex(int32_t index) = 0;
};

}  // namespace qv
