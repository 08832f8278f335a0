/*
 * Shows a banner's picture and opens its link. SetSlot stores both addresses and either starts
 * PostSprite at once or sets a flag that makes OnEnable start it. Downloaded and directly supplied
 * pictures both end in ShowPicture, which sets or clears the image found by OnCreate.
 */
#include "publisher/client/ActivitySlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/Browser.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/TextureDecoder.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITexture.h"
#include "publisher/client/WebRequest.h"

namespace Velmet {

void ActivitySlot::OnCreate() {
    qv::Transform* picture = transform()->Find("Image");
    // A missing child or component leaves the Ref empty; the error is logged and the slot carries
    // on without it.
    image.Reset(picture ? picture->gameObject()->GetComponent<qv::UIImage>() : nullptr);
    if (!image) qv::Log::Error("ActivitySlot: no child 'Image' with an image", this);
    qv::Transform* jump = transform()->Find("Jump");
    btn_jump.Reset(jump ? jump->gameObject()->GetComponent<qv::UIButton>() : nullptr);
    if (qv::UIButton* button = btn_jump.get()) {
        button->OnClick.Subscribe<&ActivitySlot::OnClickJump>(this);
    } else {
        qv::Log::Error("ActivitySlot: no child 'Jump' with a button", this);
    }
}

void ActivitySlot::OnDestroy() {
    // Undoes the subscription made in OnCreate, unless the button is already gone.
    if (qv::UIButton* button = btn_jump.get()) button->OnClick.Unsubscribe<&ActivitySlot::OnClickJump>(this);
}

void ActivitySlot::OnEnable() {
    if (!download_when_enabled) return;
    // Cleared first, so that showing the slot again does not repeat the download.
    download_when_enabled = false;
    StartRoutine(PostSprite(img_url));
}

void ActivitySlot::SetSlot(std::string img, std::string jump) {
    gameObject()->SetActive(true);
    img_url = std::move(img);
    jump_url = std::move(jump);
    // A slot under a panel closed meanwhile fetches its picture once it shows.
    if (gameObject()->ActiveInHierarchy()) {
        StartRoutine(PostSprite(img_url));
    } else {
        download_when_enabled = true;
    }
}

void ActivitySlot::OnClickJump() {
    // A slot without a link ignores the press.
    if (!jump_url.empty()) ConnectUrl(jump_url);
}

void ActivitySlot::ConnectUrl(const std::string& url) {
    qv::net::Browser::OpenURL(url);
}

// The address is taken by value because the routine outlives the call, and SetSlot may replace
// img_url during the wait.
qv::Routine ActivitySlot::PostSprite(std::string url) {
    auto request = WebRequest::CreateTexture(std::move(url));
    // The routine owns the request, which keeps it alive until the reply is read.
    co_await qv::WaitFor(request->Send());
    if (request->Result() == qv::net::HttpResult::Success) {
        ShowPicture(ChangeToSprite(request->Texture()));
    } else {
        qv::Log::Error("Error: " + request->Error(), this);
        qv::Log::Info(std::to_string(request->Status()), this);
        ShowPicture(nullptr);
    }
}

void ActivitySlot::LoadSpriteByte(std::string_view bytes) {
    ShowPicture(ChangeToSprite(ByteToTex2d(bytes)));
}

std::shared_ptr<qv::UITexture> ActivitySlot::ByteToTex2d(std::string_view bytes) {
    return qv::net::TextureDecoder::Decode(bytes);
}

std::shared_ptr<const qv::UITexture> ActivitySlot::ChangeToSprite(std::shared_ptr<qv::UITexture> texture) {
    // Shares the same texture, now read-only, without copying pixels; null passes through.
    return texture;  // images show their whole texture, centred in their rectangle
}

void ActivitySlot::ShowPicture(std::shared_ptr<const qv::UITexture> picture) {
    qv::UIImage* target = image.get();
    if (!target) return;
    // Null means there is nothing to show, so the previous picture is removed rather than left
    // standing.
    if (picture) {
        target->SetTexture(std::move(picture));
    } else {
        target->ClearSprite();
    }
}

}  // namespace Velmet
