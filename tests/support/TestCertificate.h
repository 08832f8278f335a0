#pragma once
#include <string>
#include <vector>

namespace qv::test {

// A throw-away certificate authority and a server certificate signed by it, made with OpenSSL for one
// test and written as PEM files into a folder: ca.pem (what clients trust), server.pem and server.key.
struct TestCertificate {
    std::string caFile;
    std::string certFile;
    std::string keyFile;

    // `names` are the server's subject alternative names: host names, or IP addresses.
    static TestCertificate Make(const std::string& folder,
                                const std::vector<std::string>& names = {"localhost", "127.0.0.1"});
};

}  // namespace qv::test
