#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace qv {
class UIButton;
class UIImage;
struct UITexture;
}  // namespace qv

namespace Velmet {

// One activity banner of the entry screen: a picture (child "Image") downloaded from the address the
// server sends, and a link (child "Jump") opened in the system's browser.
class ActivitySlot : public qv::Component {
  public:
    const char* TypeName() const override { return "ActivitySlot"; }

    qv::Ref<qv::UIImage> image;
    qv::Ref<qv::UIButton> btn_jump;
    std::string img_url;
    std::string jump_url;

    // Shows the slot and starts downloading its picture.
    void SetSlot(std::string img, std::string jump);
    void OnClickJump();
    // Opens the address in the browser (http and https only; see qv::net::Browser).
    void ConnectUrl(const std::string& url);
    // Downloads the picture (decoded off the main thread) and shows it; clears the image on failure.
    qv::Routine PostSprite(std::string url);
    // Decodes PNG or JPEG bytes and shows them; clears the image when they do not decode.
    void LoadSpriteByte(std::string_view bytes);
    // PNG or JPEG bytes to a texture of the picture's own size; null when they do not decode.
    static std::shared_ptr<qv::UITexture> ByteToTex2d(std::string_view bytes);
    // The on-screen picture of a whole texture.
    static std::shared_ptr<const qv::UITexture> ChangeToSprite(std::shared_ptr<qv::UITexture> texture);

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void ShowPicture(std::shared_ptr<const qv::UITexture> picture);
    bool download_when_enabled = false;  // set while hidden: the picture is fetched once it shows
};

}  // namespace Velmet
