#pragma once

class QDialog;
class QWidget;

// The window a dialog of the program opens over: a dialog already open, else
// a visible window that stays on top (the active one if it does), else the
// active window, else the main window. Parented to it, a dialog opens above
// every window of the program, the stay-on-top configuration window
// included, instead of beneath it. Null when no window is open.
QWidget *TopMostWindow();

// A dialog over a window that stays on top has to stay on top as well, or a
// window manager may still stack it under that window.
void KeepAboveParent(QDialog &dialog);
