#include "gui/edit/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace orbedit::gui {

RadioGroup::RadioGroup(const QString& objectName, const QString& title, const std::vector<std::string>& items,
                       int columns, QWidget* parent)
    : QGroupBox(title, parent), m_items(items) {
    setObjectName(objectName);
    // A group is as tall as its items; room the panel has to spare goes elsewhere.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 8, 6);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(2);
    m_group = new QButtonGroup(this);
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        auto* b = new QRadioButton(QString::fromStdString(items[static_cast<std::size_t>(i)]), this);
        b->setObjectName(objectName + QString::number(i));
        m_group->addButton(b, i);
        layout->addWidget(b, i % rows, i / rows);
    }
    // Rows from the top at one pitch and columns of one width, so that the rows and columns of groups beside or
    // above each other line up; the room a taller neighbour leaves goes below the last row.
    for (int c = 0; c < columns; ++c) {
        layout->setColumnStretch(c, 1);
    }
    layout->setRowStretch(rows, 1);
    connect(m_group, &QButtonGroup::idClicked, this,
            [this](int id) { emit picked(m_items[static_cast<std::size_t>(id)]); });
}

void RadioGroup::setChoice(const std::string& caption) {
    // An exclusive group cannot uncheck its last button; "no pick" needs the exclusivity lifted for a moment.
    m_group->setExclusive(false);
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        m_group->button(i)->setChecked(m_items[static_cast<std::size_t>(i)] == caption);
    }
    m_group->setExclusive(true);
}

std::string RadioGroup::choice() const {
    const int id = m_group->checkedId();
    return id >= 0 ? m_items[static_cast<std::size_t>(id)] : std::string();
}

void RadioGroup::setItemCount(int count) {
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        m_group->button(i)->setVisible(i < count);
    }
}

QRadioButton* RadioGroup::button(int index) const {
    return qobject_cast<QRadioButton*>(m_group->button(index));
}

} // namespace orbedit::gui
