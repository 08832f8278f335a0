/*
 * Checks what scene content relies on when it builds UI by name: that component types, their
 * fields and enum values can be looked up, and that bad values written straight into fields are
 * put right. Lookups go through the static TypeRegistry, so the first two tests need no engine.
 * The repair test does need one, because repair happens when an inactive object is activated. A
 * last test fixes the mapping from text alignment to fractions of a box.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LookAtConstraint.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIText.h"
#include "engine/ui/WorldText.h"

using namespace qv;

namespace {

// Content files name these types and fields; a rename here breaks every scene that uses them.
TEST(UiReflectionTest, ComponentsAndTheirFieldsAreRegistered) {
    struct {
        const char* type;
        std::vector<const char*> fields;
    } cases[] = {
        {"Canvas", {"_renderMode", "_sortOrder", "_referenceSize", "_scaleMode", "_worldScale"}},
        {"RectTransform",
         {"_anchor", "_anchorMin", "_anchorMax", "_pivot", "_sizeDelta", "_anchoredPosition"}},
        {"CanvasGroup", {"_alpha", "_interactable", "_blocksRaycasts"}},
        {"UIText", {"_text", "_fontSize", "_alignment", "_color", "_raycastTarget"}},
        {"UIImage", {"_sprite", "_fillMethod", "_fillOrigin", "_fillAmount", "_fillClockwise", "_color"}},
        {"UIButton", {"_onClick", "_interactable"}},
        {"UISlider", {"_minValue", "_maxValue", "_value", "_wholeNumbers", "_fillRect", "_handleRect"}},
        {"UIInputField", {"_text", "_placeholder", "_characterLimit", "_interactable"}},
        {"WorldText", {"_text", "_fontSize", "_color", "_billboard"}},
        {"LookAtConstraint", {"_sources", "_constraintActive", "_weight", "_rotationOffset"}},
    };
    for (const auto& c : cases) {
        const TypeInfo* info = TypeRegistry::Find(c.type);
        // This has to be an ASSERT, since the lines below dereference info.
        ASSERT_NE(info, nullptr) << c.type;
        // Without a creator the type could be found by name but not added to an object that way.
        EXPECT_NE(info->createComponent, nullptr) << c.type;
        for (const char* f : c.fields) EXPECT_NE(info->FindField(f), nullptr) << c.type << "." << f;
    }
    // A source is an element of the constraint's list and not a component, so just its fields are
    // checked.
    const TypeInfo* source = TypeRegistry::Find("ConstraintSource");
    ASSERT_NE(source, nullptr);
    EXPECT_NE(source->FindField("sourceTransform"), nullptr);
    EXPECT_NE(source->FindField("weight"), nullptr);
}

TEST(UiReflectionTest, EnumsAreWrittenByName) {
    // One variable takes each result in turn. Where no EXPECT_EQ follows, the test checks that the
    // name is known but not which value it stands for.
    int64_t v = -1;
    ASSERT_NE(TypeRegistry::FindEnum(typeid(AnchorPreset)), nullptr);
    EXPECT_TRUE(TypeRegistry::FindEnum(typeid(AnchorPreset))->ValueOf("TopLeft", v));
    EXPECT_EQ(v, static_cast<int64_t>(AnchorPreset::TopLeft));
    EXPECT_TRUE(TypeRegistry::FindEnum(typeid(FillMethod))->ValueOf("Radial360", v));
    EXPECT_EQ(v, static_cast<int64_t>(FillMethod::Radial360));
    EXPECT_TRUE(TypeRegistry::FindEnum(typeid(RenderMode))->ValueOf("WorldSpace", v));
    EXPECT_TRUE(TypeRegistry::FindEnum(typeid(TextAlignment))->ValueOf("LowerRight", v));
    EXPECT_EQ(v, static_cast<int64_t>(TextAlignment::LowerRight));
    EXPECT_TRUE(TypeRegistry::FindEnum(typeid(SliderDirection))->ValueOf("TopToBottom", v));
    // For these two enums it is enough that they are registered at all.
    EXPECT_NE(TypeRegistry::FindEnum(typeid(FillOrigin)), nullptr);
    EXPECT_NE(TypeRegistry::FindEnum(typeid(CanvasScaleMode)), nullptr);
}

// Content writes fields directly; out-of-range values are reported and repaired when the object wakes.
TEST(UiReflectionTest, OutOfRangeContentIsLoggedAndRepaired) {
    Engine engine;
    LogCapture log;
    // The object starts inactive so that the bad values are in place before its components wake.
    GameObject* go = GameObject::CreateInactive("Screen");
    // Writes a field through its registered address and so bypasses the setter and any check in
    // it. The pointer type is taken from the value passed, so the literal must match the field's
    // type exactly: 1.5f for a float, -3 for an int. A plain 0 for a float field would write an
    // int into it.
    auto set = [](Component* c, const char* type, const char* field, auto value) {
        const TypeInfo* info = TypeRegistry::Find(type);
        *static_cast<decltype(value)*>(info->FieldAddress(*info->FindField(field), info->fromObject(c))) =
            value;
    };
    auto* image = go->AddComponent<UIImage>();
    set(image, "UIImage", "_fillAmount", 1.5f);
    auto* group = go->AddComponent<CanvasGroup>();
    set(group, "CanvasGroup", "_alpha", -0.5f);
    auto* field = go->AddComponent<UIInputField>();
    set(field, "UIInputField", "_characterLimit", -3);
    auto* look = go->AddComponent<LookAtConstraint>();
    set(look, "LookAtConstraint", "_weight", 2.f);
    auto* canvas = go->AddComponent<Canvas>();
    set(canvas, "Canvas", "_worldScale", 0.f);
    // Activation is the moment of repair; the getters below read what it left behind.
    go->SetActive(true);
    // Most values go to the nearest bound: 1.5 becomes 1, -0.5 becomes 0, -3 becomes 0 and 2
    // becomes 1. A world scale of 0 is replaced by 0.01 instead.
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.f);
    EXPECT_EQ(field->CharacterLimit(), 0);
    EXPECT_FLOAT_EQ(look->Weight(), 1.f);
    EXPECT_FLOAT_EQ(canvas->WorldScale(), 0.01f);
    for (const char* text :
         {"fill amount", "canvas group alpha", "character limit", "look-at weight", "world scale"})
        EXPECT_TRUE(log.Contains(text)) << text;
    // rfind from position 0 can match only at the start, so this requires each entry to begin with
    // the object's name.
    for (const LogEntry& e : log.Entries()) EXPECT_EQ(e.context.rfind("Screen (", 0), 0u) << e.context;
    // The message quotes the rejected value, here the fill amount, so that content can be traced.
    EXPECT_TRUE(log.Contains("got 1.5;"));
}

TEST(TextAlignmentTest, FractionsOfTheBox) {
    // x counts from the left and y from the bottom, so the upper left corner is (0, 1).
    EXPECT_EQ(AlignmentFractions(TextAlignment::UpperLeft), Vec2(0, 1));
    EXPECT_EQ(AlignmentFractions(TextAlignment::MiddleCenter), Vec2(0.5f, 0.5f));
    EXPECT_EQ(AlignmentFractions(TextAlignment::LowerRight), Vec2(1, 0));
}

}  // namespace
