/*
 * Applies decoded writers to one object in list order, handing each the address of its own field,
 * and reports failures as ContentError.
 */
#include "engine/core/FieldWriter.h"

#include "engine/core/ContentError.h"

namespace qv {

void WriteContext::Fail(const std::string& field, const std::string& problem) const {
    throw ContentError(file, object, field, problem);
}

void WriteFields(const TypeInfo& type, void* object, const std::vector<FieldWrite>& fields,
                 const WriteContext& ctx) {
    for (const FieldWrite& f : fields) f.write(type.FieldAddress(*f.field, object), ctx);
}

}  // namespace qv
