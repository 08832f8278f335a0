#pragma once
#include <string>

namespace Velmet::server {

// Why the server refused a request: the HTTP status, the envelope's errno and a message for the
// developer. errno 0 (with status 200) is success.
struct ApiError {
    enum Errno : int {
        kOk = 0,
        kBadQuery = 1001,          // the query string itself is malformed (escapes, UTF-8, repeats, size)
        kMissingParameter = 1002,  // a required parameter is absent or empty
        kBadParameter = 1003,      // a parameter is too long or of the wrong form
        kUnknownPackage = 1004,
        kBadSignature = 1005,
        kStaleTime = 1006,  // the request's time is outside the server's window
        kUnknownUser = 1007,
        kNotFound = 1404,
        kMethodNotAllowed = 1405,
        kServerError = 1500,
        kStorageUnavailable = 1503,
    };

    int status = 200;
    int errno_ = kOk;
    std::string msg;

    bool ok() const { return errno_ == kOk; }
    static ApiError None() { return {}; }
    static ApiError Make(int status, Errno e, std::string msg) { return {status, e, std::move(msg)}; }
};

}  // namespace Velmet::server
