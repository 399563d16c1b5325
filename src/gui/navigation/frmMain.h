/*
 * Declares the main window, which holds the workspace by reference, so the workspace must outlive
 * it.
 */
#pragma once
#include <QMainWindow>

struct Workspace;

// The main window.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(Workspace& ws, QWidget* parent = nullptr);

private:
    Workspace& ws;
};
