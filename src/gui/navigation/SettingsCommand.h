#pragma once

class Shell;
struct Workspace;

// View, "&Settings" and the home page's Settings tile: the Settings dialog, modal over the main window. After
// it closes (OK or Cancel) a shown measurement group is set up again, so its tables follow the new field
// lists, units and criteria, and the window is laid out again.
void ShowSettingsDialog(Workspace& ws, Shell& window);
