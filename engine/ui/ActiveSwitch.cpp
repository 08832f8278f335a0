/*
 * Exposes three parameterless methods to reflection by name, each of which sets the active state
 * of the object that owns the component.
 */
#include "engine/ui/ActiveSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace qv {

void ActiveSwitch::Reflect(TypeBuilder<ActiveSwitch>& b) {
    b.Method<&ActiveSwitch::Show>("Show");
    b.Method<&ActiveSwitch::Hide>("Hide");
    b.Method<&ActiveSwitch::Toggle>("Toggle");
}

void ActiveSwitch::Show() {
    gameObject()->SetActive(true);
}

void ActiveSwitch::Hide() {
    gameObject()->SetActive(false);
}

void ActiveSwitch::Toggle() {
    gameObject()->SetActive(!gameObject()->ActiveSelf());
}

}  // namespace qv
