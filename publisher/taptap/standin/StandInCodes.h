#pragma once
#include "publisher/taptap/sdk/TapFailure.h"

// The stand-in platform's codes. SDK failures (TapFailure, TapException) use the 8xxxx range; the
// anti-addiction service's events, sent through the registered callback, use three digits.
namespace qv::taptap::StandInCodes {

// Login and profile failures.
constexpr int kNotReady = 80001;  // core or login module not set up, or no client id / client token
constexpr int kLoginCancelled = TapFailure::kLoginCancelled;  // the player cancelled or closed the dialog
constexpr int kLoginBusy = 80003;                             // a sign-in is already open
constexpr int kNotSignedIn = 80004;                           // profile fetch with nobody signed in
constexpr int kUnknownAccount = 80005;  // a scripted sign-in names no account of the accounts file

// Anti-addiction quick start failures.
constexpr int kAntiAddictionNotReady = 81001;  // not initialised, or no game id
constexpr int kUnknownUser = 81002;            // the identifier is not the signed-in account's openid

// Anti-addiction events.
constexpr int kPlayAllowed = 100;   // checks started and play may go on (the message says for how long)
constexpr int kPlayResumed = 101;   // play was stopped and may go on again
constexpr int kOutsideHours = 200;  // stopped: minors play only in the allowed hours
constexpr int kDailyLimit = 201;    // stopped: the minor's play time for today is used up
constexpr int kNoRealName = 202;    // stopped: the account has no real-name verification

}  // namespace qv::taptap::StandInCodes
