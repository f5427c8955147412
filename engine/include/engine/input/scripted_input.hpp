#pragma once
// Plays an input script into the runtime's Input at the start of each frame (headless runs and
// tools). World positions are turned into screen pixels through the main camera of that frame.
#include <string>

#include "engine/input/input_script.hpp"

namespace engine {

class Runtime;

/// Adds the script to the runtime's input phase, after what is there already (a window's events).
/// Event frames count from 1: an event of frame N takes effect at the start of the N-th frame run.
/// A press on a button that is not there, hidden or not interactable ends the run: the
/// message is logged and the runtime asked to quit.
void install_scripted_input(Runtime& rt, InputScript script);

/// What ended a scripted run early, naming the script, the event, its frame and the button's
/// path; empty when nothing did.
std::string scripted_input_error(Runtime& rt);

}  // namespace engine
