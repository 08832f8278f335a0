#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DefinitionAsset.h"

namespace qv {
class IntVariable;
template <class T>
class TypeBuilder;
}  // namespace qv

namespace Velmet {

// A product that gift codes grant, by the server's name for it, and the game resource it is credited to.
struct GiftProduct {
    std::string product;
    qv::IntVariable* resource = nullptr;

    static void Reflect(qv::TypeBuilder<GiftProduct>& b);
};

// Which game resource each product of a redeemed gift code goes to ("金币" to the money).
class GiftProductTable : public qv::DefinitionAsset {
  public:
    std::vector<GiftProduct> products;

    // Adds `num` (saturating; nothing for a count below 1) to the product's resource; false when the
    // table has no resource for that product.
    bool Credit(const std::string& product, int32_t num) const;

  private:
    friend struct qv::TypeAccess;
    static void Reflect(qv::TypeBuilder<GiftProductTable>& b);
};

}  // namespace Velmet
