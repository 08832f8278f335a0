#pragma once
// Internal to the content loader: values that name an object or component of the same file by id.
#include <string>
#include <typeinfo>

#include "engine/core/FieldDecoder.h"

namespace qv {

class Object;

// The object or component behind an id of the file; fails naming the id when the file has none.
const IdTarget& FindId(const Json& v, const DecodeContext& ctx, const std::string& path);

// A reference to a component, resolved in each instance: the component the id was given to, or the first
// component of the id's object that accepts says is of the wanted type.
class ComponentReference {
  public:
    ComponentReference(const IdTarget& target, std::string id, const std::type_info& wanted,
                       bool (*accepts)(Object*), std::string path);
    Object* Resolve(const WriteContext& ctx) const;

  private:
    size_t _object;
    size_t _component;
    std::string _label;
    std::string _id;
    const std::type_info* _wanted;
    bool (*_accepts)(Object*);
    std::string _path;
};

// ObjectRef and ComponentRef fields.
FieldWriter DecodeReference(const FieldType& type, const Json& value, const DecodeContext& ctx,
                            const std::string& path);

}  // namespace qv
