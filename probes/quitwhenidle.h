#pragma once

namespace korvelund {

// For timing start-up from outside the process: the first time the event
// loop has nothing left to do (every shown window exposed and painted, no
// event or repaint pending), the process's CPU time so far is written to
// standard output in milliseconds and the application quits.
//
// Only Qt's own event dispatcher (QT_NO_GLIB=1) announces "about to block"
// only when nothing is pending; under the GLib one it is announced on every
// pass of the loop, so the caller sets QT_NO_GLIB for the timed process.
void quitWhenIdle();

// The same, only when the environment variable KORVELUND_QUIT_WHEN_IDLE is
// set; without it nothing happens.
void quitWhenIdleOnRequest();

} // namespace korvelund
