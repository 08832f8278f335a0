#pragma once
#include <string>

namespace qv {

template <class T>
class TypeBuilder;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// One declared parameter of an animation controller with its starting value.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;

    static void Reflect(TypeBuilder<AnimatorParameter>& b);
};

}  // namespace qv
