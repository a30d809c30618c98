#pragma once

namespace korvelund {

// Assistive technology sees the main window as a frame (an application's
// window), not as the plain filler any QWidget is.
void speakAsFrame();

} // namespace korvelund
