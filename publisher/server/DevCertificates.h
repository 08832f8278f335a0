#pragma once
#include <string>
#include <vector>

namespace Velmet::server {

// A local development certificate authority and a server certificate signed by it, made with OpenSSL:
// the game trusts the authority (its "ca_file" setting) and the server presents the certificate. The
// authority is kept and reused, so that a new server certificate (other host names) stays trusted.
// Private keys are written readable by their owner only.
class DevCertificates {
  public:
    struct Files {
        std::string ca_certificate;  // ca.pem: what clients trust
        std::string ca_key;          // ca.key
        std::string certificate;     // server.pem
        std::string private_key;     // server.key
    };

    static constexpr int kCaDays = 3650;
    static constexpr int kServerDays = 825;

    // `names` are host names or IP addresses the server is reached by.
    static Files Make(const std::string& folder, const std::vector<std::string>& names);
    static std::vector<std::string> DefaultNames() { return {"localhost", "127.0.0.1", "::1"}; }
};

}  // namespace Velmet::server
