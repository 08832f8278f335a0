#pragma once
#include <string>

namespace qv::taptap {

// Receives the anti-addiction service's events on the main thread: a code (see the platform's list)
// and a message text meant for people.
class AntiAddictionCallback {
  public:
    virtual ~AntiAddictionCallback() = default;
    virtual void OnCallback(int code, const std::string& message) = 0;
};

}  // namespace qv::taptap
