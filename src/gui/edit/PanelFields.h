#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace orbedit::gui::panelfields {

// The entry fields of the editing panels, named after their controls so that language files and the host
// window's first-field focus find them.

// A free text field of at most `maxLength` characters (0: no limit).
QLineEdit* textField(QWidget* parent, const QString& objectName, int maxLength = 0);
// A digits field of at most `maxDigits` digits: nothing else can be typed.
QLineEdit* digitsField(QWidget* parent, const QString& objectName, int maxDigits);
// A label in front of a field (the field takes the label's mnemonic).
QLabel* label(QWidget* parent, const QString& objectName, const QString& caption, QWidget* buddy = nullptr);
QPushButton* button(QWidget* parent, const QString& objectName, const QString& caption);
// The row of a panel's Apply and Cancel buttons: set apart as the style's dialog buttons are.
void spaceButtons(QHBoxLayout* row);
// Sets a field's text without moving the cursor when it already shows that text.
void showText(QLineEdit* field, const QString& text);

} // namespace orbedit::gui::panelfields
