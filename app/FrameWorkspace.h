// The main window's placement and the docking of its toolbars and panes,
// kept between runs in the settings section "Workspace": Left, Top, Width
// and Height of the normal placement, Maximized (0 or 1), DockState (the
// docking state in base64) and StatusBar (1 shown, 0 hidden; the docking
// state leaves the status bar out).
#pragma once

class QMainWindow;

// Writes the window's normal (not maximised) placement, whether it is
// maximised, its docking state saved under `stateVersion`, and whether its
// status bar is shown.
void SaveWorkspace(const QMainWindow& window, int stateVersion);
// Applies what SaveWorkspace kept, before the window is first shown. A
// placement whose top edge, where the title bar is, no screen shows (or one
// larger than all screens together) leaves the window as it is, at its
// default size; a docking state saved under another version, or a damaged
// one, leaves the default docking. Without a stored StatusBar the status
// bar stays shown.
void RestoreWorkspace(QMainWindow& window, int stateVersion);
