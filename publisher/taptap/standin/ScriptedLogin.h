#pragma once
#include <string>

namespace qv::taptap {

// A login answered without the dialog (headless runs): signed in as an account of the accounts file,
// cancelled, or failed with an SDK code (code 0: a failure that is no SDK failure).
struct ScriptedLogin {
    enum class Outcome { SignIn, Cancel, Fail };
    Outcome outcome = Outcome::SignIn;
    std::string account;
    int code = 0;
    std::string message;
};

}  // namespace qv::taptap
