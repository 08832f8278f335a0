#include "engine/ui/ActiveSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace qv {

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

QV_REGISTER_COMPONENT(qv::ActiveSwitch)
QV_REGISTER_METHOD(qv::ActiveSwitch, Show)
QV_REGISTER_METHOD(qv::ActiveSwitch, Hide)
QV_REGISTER_METHOD(qv::ActiveSwitch, Toggle)
