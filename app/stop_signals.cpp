/*
 * The handler only stores the signal's number in a flag that stop_signal() reads back, so no other
 * work runs in signal context.
 */
#include "stop_signals.hpp"

#include <signal.h>

namespace app {
namespace {

volatile sig_atomic_t g_stop_signal = 0;

extern "C" void remember_stop_signal(int signal_number) {
    g_stop_signal = signal_number;
}

}  // namespace

void install_stop_signals() {
    // The zeroed flags leave out SA_RESTART, so a signal can interrupt a blocking system call with
    // EINTR.
    struct sigaction action {};
    action.sa_handler = remember_stop_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int stop_signal() {
    return g_stop_signal;
}

}  // namespace app
