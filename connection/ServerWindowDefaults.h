// The game and project windows' requests to the server, until those windows are built.
#pragma once

namespace networkLayer {

// Installs, for each of shell's game and project window seams that has nothing installed, a
// stand-in that sends what opening the window asks of the server: the game list; the
// palette emptied, then the chosen game's control templates and its project list. Lists
// received are logged. A window installed later replaces its stand-in. Main thread.
void installServerWindowDefaults();
// Takes out the stand-ins that are still installed.
void removeServerWindowDefaults();

} // namespace networkLayer
