#include "publisher/client/GiftProductTable.h"

#include "engine/core/MathUtil.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/data/IntVariable.h"

namespace Velmet {

void GiftProduct::Reflect(qv::TypeBuilder<GiftProduct>& b) {
    b.Field("product", &GiftProduct::product);
    b.Field("resource", &GiftProduct::resource);
}

void GiftProductTable::Reflect(qv::TypeBuilder<GiftProductTable>& b) {
    b.Field("products", &GiftProductTable::products);
}

bool GiftProductTable::Credit(const std::string& product, int32_t num) const {
    for (const GiftProduct& entry : products) {
        if (entry.product != product || !entry.resource) continue;
        if (num > 0)
            entry.resource->SetRuntimeValue(qv::math::SaturatingAdd(entry.resource->RuntimeValue(), num));
        return true;
    }
    return false;
}

}  // namespace Velmet
