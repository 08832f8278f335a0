/*
 * Joins the parts of a content fault into one message and also keeps them apart for callers. Empty
 * parts are left out, and an empty file name reads as "content".
 */
#include "engine/core/ContentError.h"

namespace qv {
namespace {

std::string Compose(const std::string& file, const std::string& object, const std::string& field,
                    const std::string& problem) {
    std::string s = file.empty() ? std::string("content") : file;
    if (!object.empty()) s += ": " + object;
    if (!field.empty()) s += ": field '" + field + "'";
    return s + ": " + problem;
}

}  // namespace

// The base is initialised first, so Compose reads the strings before they are moved.
ContentError::ContentError(std::string file, std::string object, std::string field,
                           const std::string& problem)
    : std::runtime_error(Compose(file, object, field, problem)),
      _file(std::move(file)),
      _object(std::move(object)),
      _field(std::move(field)),
      _problem(problem) {}

}  // namespace qv
