/*
 * Small factories for the edit panels' fields, labels and buttons, each given an object name, plus
 * helpers that space a button row and refresh a field's text.
 */
#include "gui/edit/PanelFields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace orbedit::gui::panelfields {

QLineEdit* textField(QWidget* parent, const QString& objectName, int maxLength) {
    auto* f = new QLineEdit(parent);
    f->setObjectName(objectName);
    // Zero or less keeps QLineEdit's default limit.
    if (maxLength > 0) {
        f->setMaxLength(maxLength);
    }
    return f;
}

QLineEdit* digitsField(QWidget* parent, const QString& objectName, int maxDigits) {
    QLineEdit* f = textField(parent, objectName, maxDigits);
    // For 5 digits the pattern is \d{0,5}. The validator is a child of the field and is deleted
    // with it.
    f->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(maxDigits)), f));
    f->setAlignment(Qt::AlignRight);
    // One width for every number field, whatever its digits, so that the panels line their numbers up in columns.
    const int width = f->fontMetrics().horizontalAdvance(QString(7, QLatin1Char('0'))) + 12;
    f->setFixedWidth(width);
    return f;
}

QLabel* label(QWidget* parent, const QString& objectName, const QString& caption, QWidget* buddy) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(objectName);
    if (buddy != nullptr) {
        l->setBuddy(buddy);
    }
    return l;
}

QPushButton* button(QWidget* parent, const QString& objectName, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    // Not auto-default, so a focused button does not take Enter.
    b->setAutoDefault(false);
    return b;
}

void spaceButtons(QHBoxLayout* row) {
    row->setSpacing(10);
    row->setContentsMargins(0, 6, 0, 0);
}

void showText(QLineEdit* field, const QString& text) {
    // Setting an unchanged text would still move the cursor to the end and emit textChanged.
    if (field->text() != text) {
        field->setText(text);
    }
}

} // namespace orbedit::gui::panelfields
