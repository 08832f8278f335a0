/*
 * Registers the UI's enums, its one struct and its components with the reflection system, after
 * the core and input types. The whole list runs inside the initializer of a function-local static,
 * so repeated calls cost only a check.
 */
#include "engine/ui/RegisterUiTypes.h"

#include "engine/core/Reflection.h"
#include "engine/core/RegisterCoreTypes.h"
#include "engine/input/RegisterInputTypes.h"
#include "engine/ui/ActiveSwitch.h"
#include "engine/ui/AnchorPreset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ConstraintSource.h"
#include "engine/ui/LanguageSwitch.h"
#include "engine/ui/LookAtConstraint.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIText.h"
#include "engine/ui/WorldText.h"

namespace qv {

void RegisterUiTypes() {
    // The language runs this initializer once even when threads race: the others wait until it
    // ends. Calling RegisterUiTypes again from inside it is undefined behaviour, so nothing
    // registered here may call back. If the lambda throws, the static stays uninitialized and the
    // next call starts the list from the top.
    static const bool registered = [] {
        // Core and input types come first, so a caller that needs all three sets can call this
        // function alone.
        RegisterCoreTypes();
        RegisterInputTypes();
        RegisterComponent<ActiveSwitch>();
        // The strings are separate from the C++ names, and nothing ties this list to the enum at
        // compile time: a new preset needs its own entry here, and renaming an enumerator leaves
        // its string as it was.
        RegisterEnum<AnchorPreset>({{"Custom", AnchorPreset::Custom},
                                    {"Center", AnchorPreset::Center},
                                    {"Top", AnchorPreset::Top},
                                    {"Bottom", AnchorPreset::Bottom},
                                    {"Left", AnchorPreset::Left},
                                    {"Right", AnchorPreset::Right},
                                    {"TopLeft", AnchorPreset::TopLeft},
                                    {"TopRight", AnchorPreset::TopRight},
                                    {"BottomLeft", AnchorPreset::BottomLeft},
                                    {"BottomRight", AnchorPreset::BottomRight},
                                    {"StretchHorizontal", AnchorPreset::StretchHorizontal},
                                    {"StretchVertical", AnchorPreset::StretchVertical},
                                    {"Stretch", AnchorPreset::Stretch}});
        // This enum and the next are the types of Canvas's _renderMode and _scaleMode, which
        // Canvas::Reflect exposes as fields; both are registered ahead of Canvas.
        RegisterEnum<RenderMode>(
            {{"ScreenSpace", RenderMode::ScreenSpace}, {"WorldSpace", RenderMode::WorldSpace}});
        RegisterEnum<CanvasScaleMode>({{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                       {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
        RegisterComponent<Canvas>();
        RegisterComponent<CanvasGroup>();
        // A plain struct rather than a component: LookAtConstraint keeps a vector of these, and it
        // is registered after them.
        RegisterStruct<ConstraintSource>();
        RegisterComponent<LanguageSwitch>();
        RegisterComponent<LookAtConstraint>();
        RegisterComponent<RectTransform>();
        // Three rows by three columns, so a new row or column means three new entries.
        RegisterEnum<TextAlignment>({{"UpperLeft", TextAlignment::UpperLeft},
                                     {"UpperCenter", TextAlignment::UpperCenter},
                                     {"UpperRight", TextAlignment::UpperRight},
                                     {"MiddleLeft", TextAlignment::MiddleLeft},
                                     {"MiddleCenter", TextAlignment::MiddleCenter},
                                     {"MiddleRight", TextAlignment::MiddleRight},
                                     {"LowerLeft", TextAlignment::LowerLeft},
                                     {"LowerCenter", TextAlignment::LowerCenter},
                                     {"LowerRight", TextAlignment::LowerRight}});
        RegisterComponent<UIButton>();
        RegisterEnum<FillMethod>({{"None", FillMethod::None},
                                  {"Horizontal", FillMethod::Horizontal},
                                  {"Vertical", FillMethod::Vertical},
                                  {"Radial360", FillMethod::Radial360}});
        // Directions share words across enums, such as "Left" here and in AnchorPreset; each list
        // is registered under its own enum type.
        RegisterEnum<FillOrigin>({{"Bottom", FillOrigin::Bottom},
                                  {"Right", FillOrigin::Right},
                                  {"Top", FillOrigin::Top},
                                  {"Left", FillOrigin::Left}});
        RegisterComponent<UIImage>();
        RegisterComponent<UIInputField>();
        RegisterEnum<SliderDirection>({{"LeftToRight", SliderDirection::LeftToRight},
                                       {"RightToLeft", SliderDirection::RightToLeft},
                                       {"BottomToTop", SliderDirection::BottomToTop},
                                       {"TopToBottom", SliderDirection::TopToBottom}});
        RegisterComponent<UISlider>();
        RegisterComponent<UIText>();
        RegisterComponent<WorldText>();
        // The value carries no meaning; it gives the static something to be initialized with,
        // which is what makes the list run.
        return true;
    }();
    (void)registered;
}

}  // namespace qv
