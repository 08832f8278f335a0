/*
 * Writes the profile as JSON text, with its members in the order listed here.
 */
#include "publisher/taptap/sdk/TapProfile.h"

#include <nlohmann/json.hpp>

namespace qv::taptap {

std::string TapProfile::ToJson() const {
    return nlohmann::ordered_json{
        {"openid", openid}, {"unionid", unionid}, {"name", name}, {"avatar", avatar}}
        .dump();
}

}  // namespace qv::taptap
