#pragma once
#include <string>

namespace qv::net {

// One part of a multipart form: a named value, or a file when fileName is set.
struct FormPart {
    std::string name;
    std::string data;
    std::string contentType;
    std::string fileName;
};

}  // namespace qv::net
