#pragma once
// Internal to the content loader: the only header that brings in the JSON library. Include it from
// content .cpp files only.
#include <string>

#include <nlohmann/json.hpp>

namespace qv {

using Json = nlohmann::json;

// "an integer", "a string", ...: what a value is, for messages.
std::string JsonTypeName(const Json& v);

}  // namespace qv
