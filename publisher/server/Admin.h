#pragma once
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "publisher/server/Storage.h"

namespace Velmet::server {

class AdminError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What the admin command line does to the store: activities (a banner picture kept by this server, or
// one elsewhere, and the link it opens) and gift codes (a code with its products), added and listed.
// Every input is checked before anything is written; AdminError says what is wrong.
class Admin {
  public:
    static constexpr size_t kMaxPictureBytes = size_t{8} << 20;  // what the game downloads at most
    static constexpr int kMaxPictureSide = 4096;                 // what the game decodes at most
    static constexpr size_t kMaxUrlBytes = 2048;

    explicit Admin(Storage& storage) : _storage(storage) {}

    // A banner whose picture is the PNG or JPEG file at `picturePath`, stored in the database and served
    // under /pictures/; returns the activity's id.
    int64_t AddActivityWithPicture(const std::string& picturePath, const std::string& jumpUrl, int position);
    // A banner whose picture is at an http(s) address elsewhere.
    int64_t AddActivityWithUrl(const std::string& imgUrl, const std::string& jumpUrl, int position);
    bool RemoveActivity(int64_t id) { return _storage.RemoveActivity(id); }
    void ListActivities(std::ostream& out);

    void AddGiftCode(const std::string& code, const std::vector<StoredProduct>& products);
    void ListGiftCodes(std::ostream& out);
    // How many users (and of them passed the real-name check), activities, gift codes and redemptions.
    void Stats(std::ostream& out);

    // The picture's stored name (SHA-256 of the bytes and the type's extension) and content type; throws
    // when the bytes are not a PNG or JPEG the game can show.
    static std::pair<std::string, std::string> PictureName(const std::string& bytes);

  private:
    Storage& _storage;
};

}  // namespace Velmet::server
