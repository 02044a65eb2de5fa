// The main window's placement and the docking of its toolbars and panes,
// kept between runs in the settings section "Workspace", as the framework's
// extended frame kept them under the program's registry key.
#pragma once

class QMainWindow;

// Writes the window's normal (not maximised) placement, whether it is
// maximised, and its docking state saved under `stateVersion`.
void SaveWorkspace(const QMainWindow& window, int stateVersion);
// Applies what SaveWorkspace kept, before the window is first shown. A
// placement that no screen shows (or one larger than all screens together)
// leaves the window as it is, at its default size; a docking state saved
// under another version, or a damaged one, leaves the default docking.
void RestoreWorkspace(QMainWindow& window, int stateVersion);
