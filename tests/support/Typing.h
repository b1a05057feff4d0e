#pragma once

#include <QWidget>

#include <string>

class QLineEdit;

// Key presses as a user makes them, delivered to the widget with the focus
// or to `widget` itself.
void PressKey(QWidget *widget, Qt::Key key, const QString &text = {});
// Types `text` key by key: each key press carries its character.
void TypeKeys(QWidget *widget, const std::string &text);
// Replaces what an edit box shows by typing: selects all of it, then types
// `text`, or deletes it all when `text` is empty. Editing does not end.
void TypeOver(QLineEdit *edit, const std::string &text);
