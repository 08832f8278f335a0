#include "apps/quorvia/QuitSignal.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace qv::app {
namespace {

volatile sig_atomic_t g_received = 0;
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

void Restore(int sig) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
}

void OnSignal(int sig) {
    if (g_received != 0) {
        // Asked twice: end now, by the default action of the signal (raised when this handler returns).
        Restore(sig);
        raise(sig);
        return;
    }
    g_received = sig;
}

const char* NameOf(int sig) {
    switch (sig) {
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        case SIGINT:
            return "SIGINT";
    }
    return "a signal";
}

}  // namespace

void QuitSignal::Install() {
    for (int sig : kSignals) {
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        for (int other : kSignals) sigaddset(&action.sa_mask, other);
        sigaction(sig, &action, nullptr);
    }
}

int QuitSignal::Received() {
    return g_received;
}

void QuitSignal::EndProcessIfReceived() {
    const int sig = g_received;
    if (sig == 0) return;
    std::fprintf(stderr, "quorvia: quit on %s\n", NameOf(sig));
    Log::Flush();
    std::fflush(nullptr);
    Restore(sig);
    raise(sig);
    std::_Exit(128 + sig);  // not reached: the default action of these signals ends the process
}

}  // namespace qv::app
