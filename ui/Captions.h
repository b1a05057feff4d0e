#pragma once

#include <QFont>
#include <QStringList>

class QLabel;
class QPushButton;
class QWidget;

// Captions that show whole whatever fonts the desktop has. The forms name
// fonts of another desktop; where a named font is missing, its stand-in has
// other widths, so controls take the size their texts need rather than a
// size fixed for the named font.

// The font a form names: that family where the desktop has it, else a
// metric-compatible family where one is installed, else the desktop's
// default sans font; always at the desktop's default size.
QFont NamedFont(const QString &family);

// Sets the text of a label placed by hand and sizes the label to it.
void SetCaption(QLabel *label, const QString &text);

// Sizes a label placed by hand for the widest of the texts it takes in
// turn, so that changing between them never clips one.
void SizeForCaptions(QLabel *label, const QStringList &captions);

// Lets a push button in a crowded row become as narrow as its caption
// allows; the style's wider minimum for buttons stays its preferred width.
void LetButtonNarrowToCaption(QPushButton *button);

// Gives a panel laid out by a layout the width of its design, or the width
// its controls need at the least when that is more.
void SetDesignWidth(QWidget *panel, int width);
