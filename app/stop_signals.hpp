#pragma once
// SIGTERM and SIGINT end a run as a normal end: the loop stops after its frame, the store is
// saved and the state written, and the process exits 128 + the signal (143, 130), as a shell
// expects of a program that a signal stopped.

namespace app {

/// Installed before the display starts, so that SDL leaves these signals to us.
void install_stop_signals();
/// The signal that asked the run to stop, or 0.
int stop_signal();

}  // namespace app
