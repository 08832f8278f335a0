/*
 * Checks how types, enums and bindable methods are registered by name and found again. The
 * registries are static and shared by the tests here, so a test registers what it needs again and
 * relies on an identical repeat having no effect. A name or type that conflicts with an earlier
 * registration throws and leaves the registries unchanged. Reflect functions supply the fields and
 * methods, and a registered subclass passes on those of its base.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/RegisterCoreTypes.h"
#include "engine/core/TypeRegistry.h"

namespace qv::test {
namespace {

enum class Flavour { Sweet, Sour };
enum class OtherFlavour { Bitter };

// A base that is never registered itself; its bindable method is found through the subclass.
class Lever : public Component {
  public:
    static void Reflect(TypeBuilder<Lever>& b) {
        b.Field("_pull", &Lever::_pull);
        b.Method<&Lever::Pull>("Pull");
    }
    void Pull() { ++pulls; }
    int pulls = 0;
    float _pull = 1;
};

class Crank : public Lever {
  public:
    static void Reflect(TypeBuilder<Crank>& b) {
        // Naming the base here is what brings Lever's field and method into Crank's description,
        // as Lever is not registered itself.
        b.Base<Lever>();
        b.Method<&Crank::Turn>("Turn");
    }
    void Turn(int32_t times) { turns += times; }
    int turns = 0;
};

template <class T>
class Holder : public Component {};

class Impostor : public Component {};
class Recipe : public DefinitionAsset {};

std::vector<std::string> RegisteredNames() {
    std::vector<std::string> names;
    for (const TypeInfo* t : TypeRegistry::All()) names.push_back(t->name);
    return names;
}

TEST(Registration, CallingAModulesFunctionAgainChangesNothing) {
    RegisterCoreTypes();
    // Taken after the first registration, which may or may not have added types, so the comparison
    // sees only what the repeat does.
    const std::vector<std::string> before = RegisteredNames();
    ASSERT_NE(TypeRegistry::Find("Camera"), nullptr);
    RegisterCoreTypes();
    RegisterComponent<Camera>();
    EXPECT_EQ(RegisteredNames(), before);
    EXPECT_EQ(TypeRegistry::Find("Camera"), &TypeOf<Camera>());
}

TEST(Registration, NamesDropNamespacesButKeepTemplateArguments) {
    RegisterComponent<Crank>();
    RegisterComponent<Holder<Camera>>("CameraHolder");
    RegisterEnum<Flavour>({{"Sweet", Flavour::Sweet}, {"Sour", Flavour::Sour}});
    EXPECT_EQ(TypeOf<Crank>().name, "Crank");
    EXPECT_EQ(TypeOf<Holder<Camera>>().name, "CameraHolder");
    // Only the outer namespace is dropped; the argument keeps its own, so Holder<Camera> gives
    // "Holder<qv::Camera>".
    EXPECT_EQ(TypeRegistry::DefaultNameOf(typeid(Holder<Camera>)), "Holder<qv::Camera>");
    EXPECT_EQ(TypeRegistry::NameOf(typeid(Flavour)), "Flavour");
    EXPECT_EQ(TypeRegistry::NameOf(typeid(Impostor)), "Impostor");  // not registered: the C++ name
    EXPECT_EQ(TypeRegistry::Find("Impostor"), nullptr);
}

TEST(Registration, AClashingNameOrASecondNameIsRefused) {
    RegisterComponent<Crank>();
    RegisterEnum<Flavour>({{"Sweet", Flavour::Sweet}, {"Sour", Flavour::Sour}});
    EXPECT_THROW(RegisterComponent<Impostor>("Crank"), std::logic_error);
    // Assets and components share one set of names, so an asset cannot take the name of a
    // component.
    EXPECT_THROW(RegisterAsset<Recipe>("Camera"), std::logic_error);
    EXPECT_THROW(RegisterComponent<Crank>("Winch"), std::logic_error);
    EXPECT_THROW(RegisterEnum<OtherFlavour>({{"Bitter", OtherFlavour::Bitter}}, "Flavour"), std::logic_error);
    // The same enum under the same name is still refused when its values differ: one entry here
    // against two before.
    EXPECT_THROW(RegisterEnum<Flavour>({{"Sweet", Flavour::Sweet}}), std::logic_error);
    // The refused registrations left everything as it was.
    EXPECT_EQ(TypeRegistry::Find("Crank"), &TypeOf<Crank>());
    EXPECT_EQ(TypeRegistry::Find("Winch"), nullptr);
    EXPECT_EQ(TypeRegistry::FindEnum(typeid(Flavour))->values.size(), 2u);
    EXPECT_EQ(TypeRegistry::FindEnum(typeid(OtherFlavour)), nullptr);
}

TEST(Registration, MethodsDeclaredInReflectAreFoundThroughSubclasses) {
    RegisterComponent<Crank>();
    const MethodInfo* turn = MethodRegistry::Find("Crank", "Turn");
    // Pull is looked up under the subclass's name, since that is the name content would use.
    const MethodInfo* pull = MethodRegistry::Find("Crank", "Pull");
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(pull, nullptr);
    EXPECT_EQ(turn->typeName, "Crank");
    EXPECT_EQ(turn->argKind, MethodArgKind::Int);
    EXPECT_EQ(pull->argKind, MethodArgKind::None);
    EXPECT_EQ(MethodRegistry::Find("Crank", "Push"), nullptr);
    EXPECT_EQ(MethodRegistry::Find("Lever", "Pull"), nullptr);  // Lever itself is not a content type

    // The methods are invoked through a plain pointer, so a Crank on the stack without a game
    // object is enough.
    Crank crank;
    turn->invoke(&crank, MethodArg(int32_t{3}));
    pull->invoke(&crank, MethodArg());
    EXPECT_EQ(crank.turns, 3);
    // Pull was declared for Lever, so this also shows that the call reaches the base part of the
    // Crank it was given.
    EXPECT_EQ(crank.pulls, 1);
    EXPECT_TRUE(turn->isTarget(&crank));
    EXPECT_FALSE(turn->isTarget(nullptr));
    EXPECT_NE(TypeOf<Crank>().FindField("_pull"), nullptr);
}

}  // namespace
}  // namespace qv::test
