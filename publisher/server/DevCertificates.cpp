/*
 * Builds a small certificate chain on disk: a self-signed P-256 authority and a server certificate
 * signed with its key. Make() creates the authority when either of its files is absent, reads the
 * pair back and checks that it matches, then issues a new server key and certificate on each run.
 * NewCert fills the basic fields and AddExtension the rest; signing comes last because the
 * signature covers them all.
 */
#include "publisher/server/DevCertificates.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace Velmet::server {
namespace {

// Turns an OpenSSL free function into a stateless deleter type, so the unique_ptr aliases need no
// function pointer at construction.
template <class T, void (*F)(T*)>
struct Deleter {
    void operator()(T* p) const { F(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;

void Check(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("development certificates: " + what);
}

// `issuer` is the certificate itself for a self-signed one. The context lets values such as "hash"
// and "keyid:always" be computed from the keys of the two certificates.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    Check(ext != nullptr, "cannot make the extension " + value);
    // X509_add_ext stores a copy, so the extension made here is still ours to free; -1 appends it.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

Cert NewCert(EVP_PKEY* key, const std::string& commonName, X509* issuer, int days) {
    Cert cert(X509_new());
    // Versions count from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    Check(RAND_bytes(serial, sizeof serial) == 1, "no random serial number");
    // With the top bit clear the number fits in 16 encoded bytes; a set bit would need an extra
    // zero byte to stay positive.
    serial[0] &= 0x7F;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Starts an hour in the past, so a client whose clock runs slightly behind still accepts a new
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), static_cast<long>(days) * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>("Quorvia development"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    // Without an issuer the certificate names itself, as a self-signed root does.
    X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
    return cert;
}

FILE* OpenForWriting(const std::string& path, bool secret) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, secret ? 0600 : 0644);
    Check(fd >= 0, "cannot write " + path);
    // The mode given to open applies only when the file is created; an existing file is narrowed
    // here, before key bytes are written.
    if (secret) ::fchmod(fd, 0600);
    FILE* f = ::fdopen(fd, "w");
    // fdopen takes over the descriptor only on success, so a failure has to close it here.
    if (!f) ::close(fd);
    Check(f != nullptr, "cannot write " + path);
    return f;
}

void WriteCert(const std::string& path, X509* cert) {
    FILE* f = OpenForWriting(path, false);
    const bool ok = PEM_write_X509(f, cert) == 1;
    // fclose comes first in the condition so that it runs even after a failed write; it also
    // flushes, which is where a full disk may first show.
    Check(std::fclose(f) == 0 && ok, "cannot write " + path);
}

void WriteKey(const std::string& path, EVP_PKEY* key) {
    FILE* f = OpenForWriting(path, true);
    // No cipher and no passphrase: the key is stored as plain PEM, and ReadKey can load it
    // unattended.
    const bool ok = PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    Check(std::fclose(f) == 0 && ok, "cannot write " + path);
}

Cert ReadCert(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "r");
    Check(f != nullptr, "cannot read " + path);
    Cert cert(PEM_read_X509(f, nullptr, nullptr, nullptr));
    std::fclose(f);
    Check(cert != nullptr, path + " is not a PEM certificate");
    return cert;
}

Key ReadKey(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "r");
    Check(f != nullptr, "cannot read " + path);
    Key key(PEM_read_PrivateKey(f, nullptr, nullptr, nullptr));
    std::fclose(f);
    Check(key != nullptr, path + " is not a PEM private key");
    return key;
}

std::string AltNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        in_addr v4{};
        in6_addr v6{};
        const bool ip = inet_pton(AF_INET, n.c_str(), &v4) == 1 || inet_pton(AF_INET6, n.c_str(), &v6) == 1;
        for (const char c : n)
            Check(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '*',
                  "'" + n + "' is not a host name or address");
        if (!out.empty()) out += ',';
        out += ip ? "IP:" : "DNS:";
        out += n;
    }
    return out;
}

void MakeAuthority(const DevCertificates::Files& f) {
    Key key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key generation failed");
    Cert ca = NewCert(key.get(), "Quorvia development CA", nullptr, DevCertificates::kCaDays);
    // pathlen:0 lets this authority sign server certificates but no further authorities.
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    Check(X509_sign(ca.get(), key.get(), EVP_sha256()) > 0, "signing failed");
    WriteKey(f.ca_key, key.get());
    WriteCert(f.ca_certificate, ca.get());
}

}  // namespace

DevCertificates::Files DevCertificates::Make(const std::string& folder,
                                             const std::vector<std::string>& names) {
    Check(!names.empty(), "the server certificate needs at least one host name");
    std::filesystem::create_directories(folder);
    const auto in = [&](const char* name) { return (std::filesystem::path(folder) / name).string(); };
    Files f{in("ca.pem"), in("ca.key"), in("server.pem"), in("server.key")};
    // One missing file replaces both, since neither is of use alone; clients must then be given
    // the new ca.pem.
    if (!std::filesystem::exists(f.ca_certificate) || !std::filesystem::exists(f.ca_key)) MakeAuthority(f);
    const Cert ca = ReadCert(f.ca_certificate);
    const Key caKey = ReadKey(f.ca_key);
    Check(X509_check_private_key(ca.get(), caKey.get()) == 1,
          f.ca_key + " is not the key of " + f.ca_certificate);

    Key key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key generation failed");
    Cert server = NewCert(key.get(), names.front(), ca.get(), kServerDays);
    AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature");
    AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    // Copied from the authority's subject key identifier, which MakeAuthority therefore has to
    // set.
    AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
    AddExtension(server.get(), ca.get(), NID_subject_alt_name, AltNames(names));
    Check(X509_sign(server.get(), caKey.get(), EVP_sha256()) > 0, "signing failed");
    WriteKey(f.private_key, key.get());
    WriteCert(f.certificate, server.get());
    return f;
}

}  // namespace Velmet::server
