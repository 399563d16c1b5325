#pragma once

class LocationMenus;
class Shell;
struct Workspace;

// The toolbar's Copy button: copies the view in front, chosen by the workspace's CurrentView.
// the measurement display (the tab shown), the location table, or the location and snapshot charts through their
// menus' Copy; other views add their own case to the dispatcher in CopyCommand.cpp.
void CopyCurrentView(Workspace& ws, Shell& window, LocationMenus& locationMenus);

// The group menu's "&Copy To Clipboard": the measurement display's tab, while a group's display is in front.
void CopyGroupView(Workspace& ws, Shell& window);
