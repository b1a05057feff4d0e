#pragma once

class QScrollArea;
class QWidget;

// Gives `window` a client area that scrolls: a frameless scroll area fills
// the window and the returned widget, on which the window builds its
// controls, fills the scroll area. While the window is at least as large as
// its controls need, nothing scrolls and the client grows with the window;
// on a smaller screen scroll bars reach every control, and no control is
// squeezed below its size. The scroll area is the window's only child.
QWidget *ScrollingClient(QWidget *window);

// The scroll area that ScrollingClient gave `window` (null when none).
QScrollArea *ClientScrollArea(const QWidget *window);
