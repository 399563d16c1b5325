#pragma once

class frmMain;
struct Workspace;

// The toolbar's Copy button: copies the view in front, chosen by the workspace's CurrentView.
//   20  the measurement display (the tab shown);
//   10  the location table;
//   other views add their own case to the dispatcher in CopyCommand.cpp.
void CopyCurrentView(Workspace& ws, frmMain& window);

// The group menu's "&Copy To Clipboard": the measurement display's tab, while a group's display is in front.
void CopyGroupView(Workspace& ws, frmMain& window);
