/*
 * Makes a two-level certificate chain with OpenSSL: a self-signed authority, then a server
 * certificate signed with the authority's key. Make creates each key and certificate, adds the
 * extensions, signs, and writes PEM files at the end. The authority's private key is never
 * written, so it is gone when Make returns. Failed checks throw std::runtime_error.
 */
#include "tests/support/TestCertificate.h"

#include <arpa/inet.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace qv::test {
namespace {

// The free function is a template argument, so each OpenSSL type gets a unique_ptr that releases
// it, also when Check throws.
template <class T, void (*F)(T*)>
struct Deleter {
    void operator()(T* p) const { F(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

Key NewKey() {
    Key key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key generation failed");
    return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context tells OpenSSL which certificates to take key identifiers from; for the
    // authority, issuer and subject are the same.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    Check(ext != nullptr, "bad extension");
    // The certificate receives a copy, at the end of its list (-1), so the original is freed here.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

Cert NewCert(EVP_PKEY* key, const char* commonName, X509* issuer, long serial) {
    Cert cert(X509_new());
    // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Starting an hour in the past tolerates small clock differences; the end is seven days from
    // now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    // Without an issuer the certificate names itself, as a self-signed root must.
    X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
    return cert;
}

void Sign(X509* cert, EVP_PKEY* key) {
    // The signature covers the whole content, so signing has to follow the last extension.
    // X509_sign returns the signature's size, or 0 on failure.
    Check(X509_sign(cert, key, EVP_sha256()) > 0, "signing failed");
}

void WriteCert(const std::string& path, X509* cert) {
    FILE* f = std::fopen(path.c_str(), "w");
    Check(f && PEM_write_X509(f, cert), "cannot write a certificate");
    std::fclose(f);
}

void WriteKey(const std::string& path, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "w");
    Check(f && PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr), "cannot write a key");
    std::fclose(f);
}

std::string AltNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        in_addr v4{};
        const bool ip = inet_pton(AF_INET, n.c_str(), &v4) == 1;
        if (!out.empty()) out += ',';
        out += ip ? "IP:" : "DNS:";
        out += n;
    }
    return out;
}

}  // namespace

TestCertificate TestCertificate::Make(const std::string& folder, const std::vector<std::string>& names) {
    Key caKey = NewKey();
    Cert ca = NewCert(caKey.get(), "Quorvia Test CA", nullptr, 1);
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // Must be present before the server certificate is built, whose "keyid:always" copies this
    // identifier and fails without it.
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    Sign(ca.get(), caKey.get());

    Key serverKey = NewKey();
    Cert server = NewCert(serverKey.get(), names.empty() ? "localhost" : names.front().c_str(), ca.get(), 2);
    AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
    // Left out for an empty list, since an empty value is not a valid extension.
    if (!names.empty()) AddExtension(server.get(), ca.get(), NID_subject_alt_name, AltNames(names));
    Sign(server.get(), caKey.get());

    TestCertificate out{folder + "/ca.pem", folder + "/server.pem", folder + "/server.key"};
    WriteCert(out.caFile, ca.get());
    WriteCert(out.certFile, server.get());
    WriteKey(out.keyFile, serverKey.get());
    return out;
}

}  // namespace qv::test
