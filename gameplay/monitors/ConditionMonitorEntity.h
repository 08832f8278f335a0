#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class UIImage;
class UIText;
template <class T>
class TypeBuilder;

// One row of a building's monitor: an icon and a count.
class ConditionMonitorEntity : public Component {
  public:
    const char* TypeName() const override { return "ConditionMonitorEntity"; }

    // Shows the icon (a content path; empty: the image's plain colour) and the starting text.
    void Initialize(const std::string& sprite, std::string_view startingValue);
    void SetText(std::string_view text);

    UIImage* Image() const;
    UIText* Text() const;
    void SetImage(UIImage* image);
    void SetTextField(UIText* text);

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<ConditionMonitorEntity>& b);

    Ref<UIImage> _image;
    Ref<UIText> _text;
};

}  // namespace qv
