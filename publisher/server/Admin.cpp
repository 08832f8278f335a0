/*
 * Checks an operator's input for banners and gift codes, hands the accepted records to the storage
 * object and prints what is stored as tab-separated lines. Refused input ends in AdminError. A
 * picture file goes through PictureName, whose result is both the key the bytes are stored under
 * and the reference kept in the activity, so the two records meet by that name.
 */
#include "publisher/server/Admin.h"

#include <stb_image.h>

#include <fstream>
#include <sstream>

#include "publisher/server/AccountApi.h"
#include "publisher/server/Crypto.h"
#include "publisher/server/Utf8.h"

namespace Velmet::server {
namespace {

bool IsWebAddress(const std::string& url) {
    const bool scheme = url.starts_with("https://") || url.starts_with("http://");
    return scheme && url.size() > url.find("//") + 2 && url.size() <= Admin::kMaxUrlBytes &&
           Utf8::IsValid(url) && !Utf8::HasControl(url) && url.find(' ') == std::string::npos;
}

// An empty link passes, because a banner may have none; ListActivities then prints "(no link)".
void CheckLink(const std::string& jumpUrl) {
    if (!jumpUrl.empty() && !IsWebAddress(jumpUrl))
        throw AdminError("the link must be an http:// or https:// address without spaces");
}

// The limit counts bytes, not characters: against a limit of 64, 22 Chinese characters of three
// bytes each make 66 and are refused.
void CheckText(const std::string& text, const char* what, size_t maxBytes) {
    if (text.empty()) throw AdminError(std::string(what) + " is empty");
    if (text.size() > maxBytes)
        throw AdminError(std::string(what) + " is longer than " + std::to_string(maxBytes) + " bytes");
    if (!Utf8::IsValid(text) || Utf8::HasControl(text))
        throw AdminError(std::string(what) + " must be UTF-8 text without control characters");
}

}  // namespace

std::pair<std::string, std::string> Admin::PictureName(const std::string& bytes) {
    // Tested first, which also keeps the later cast of the size to int within range.
    if (bytes.size() > kMaxPictureBytes) throw AdminError("the picture is larger than 8 MiB");
    // The leading bytes decide the type; the extension of the operator's file plays no part.
    const bool png = bytes.starts_with("\x89PNG\r\n\x1a\n");
    const bool jpeg = bytes.starts_with("\xFF\xD8\xFF");
    if (!png && !jpeg) throw AdminError("the picture must be a PNG or JPEG file");
    int w = 0, h = 0, channels = 0;
    // Reads the dimensions from the header without decoding the pixels, so an oversized picture is
    // refused before memory is spent on it.
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                               &w, &h, &channels))
        throw AdminError("the picture cannot be read");
    if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide)
        throw AdminError("the picture must be at most 4096 pixels on each side");
    // The name depends on the content alone, so the same picture added twice gets the same name.
    return {Crypto::Sha256(bytes) + (png ? ".png" : ".jpg"), png ? "image/png" : "image/jpeg"};
}

int64_t Admin::AddActivityWithPicture(const std::string& picturePath, const std::string& jumpUrl,
                                      int position) {
    CheckLink(jumpUrl);
    std::ifstream in(picturePath, std::ios::binary);
    if (!in) throw AdminError("cannot read the picture " + picturePath);
    std::ostringstream bytes;
    // An empty file leaves the stream empty, and PictureName then refuses it for lacking a
    // signature.
    bytes << in.rdbuf();
    const auto [name, type] = PictureName(bytes.str());
    // The picture goes in before the activity, so a listed banner does not point at a picture
    // still to be stored.
    _storage.PutPicture(name, StoredPicture{type, bytes.str()});
    StoredActivity a;
    a.position = position;
    a.picture = name;
    a.jump_url = jumpUrl;
    return _storage.AddActivity(a);
}

int64_t Admin::AddActivityWithUrl(const std::string& imgUrl, const std::string& jumpUrl, int position) {
    if (!IsWebAddress(imgUrl)) throw AdminError("the picture address must be an http:// or https:// address");
    CheckLink(jumpUrl);
    StoredActivity a;
    a.position = position;
    a.img_url = imgUrl;
    a.jump_url = jumpUrl;
    return _storage.AddActivity(a);
}

void Admin::ListActivities(std::ostream& out) {
    const auto activities = _storage.Activities();
    if (activities.empty()) out << "no activities\n";
    for (const StoredActivity& a : activities) {
        // A stored picture takes precedence over an outside address; an activity added by URL has
        // an empty picture name.
        out << a.id << "\tposition " << a.position << "\t"
            << (a.picture.empty() ? a.img_url : "/pictures/" + a.picture) << "\t"
            << (a.jump_url.empty() ? "(no link)" : a.jump_url) << "\n";
    }
}

void Admin::AddGiftCode(const std::string& code, const std::vector<StoredProduct>& products) {
    CheckText(code, "the gift code", AccountApi::kMaxCodeBytes);
    if (products.empty()) throw AdminError("a gift code needs at least one product");
    for (const StoredProduct& p : products) {
        CheckText(p.product, "a product name", 64);
        if (p.num < 1) throw AdminError("the count of '" + p.product + "' must be at least 1");
    }
    // The storage reports a duplicate by returning false; there is no lookup beforehand that
    // another writer could overtake.
    if (!_storage.AddGiftCode(StoredGiftCode{code, products, 0}))
        throw AdminError("the gift code '" + code + "' exists already");
}

void Admin::ListGiftCodes(std::ostream& out) {
    const auto codes = _storage.GiftCodes();
    if (codes.empty()) out << "no gift codes\n";
    for (const StoredGiftCode& g : codes) {
        out << g.code << "\t";
        for (size_t i = 0; i < g.products.size(); ++i)
            out << (i ? ", " : "") << g.products[i].product << " x" << g.products[i].num;
        out << "\tredeemed " << g.redemptions << (g.redemptions == 1 ? " time" : " times") << "\n";
    }
}

void Admin::Stats(std::ostream& out) {
    const StoredCounts n = _storage.Counts();
    out << "users " << n.users << " (real-name checked " << n.real_name_passed << ")\nactivities "
        << n.activities << "\ngift codes " << n.gift_codes << "\nredemptions " << n.redemptions << "\n";
}

}  // namespace Velmet::server
