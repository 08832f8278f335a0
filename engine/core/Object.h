#pragma once
#include <cstdint>
#include <string>

#include "engine/core/IdPool.h"

namespace qv {

// Small by-value id of a live engine object: a default id is null, and the id of a destroyed object
// never resolves again.
using ObjectId = SlotId<struct ObjectIdTag>;

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // How the log names this object when it is an entry's context.
    virtual std::string DescribeForLog() const { return _name; }

    // Deferred destruction: takes effect at the end of the frame.
    static void Destroy(Object* object);
    static void DestroyImmediate(Object* object);

  protected:
    // Called by Destroy before the end of the frame; GameObject and Component decide what it means.
    virtual void MarkForDestroy() = 0;
    virtual void DestroyNow() = 0;

  private:
    ObjectId _id;
    std::string _name;
};

// The one slot table that resolves ids to live objects.
class ObjectTable {
  public:
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    static Object* Get(ObjectId id);
    static size_t LiveCount();
};

}  // namespace qv
