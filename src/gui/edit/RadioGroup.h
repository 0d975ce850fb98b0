#pragma once

#include <QGroupBox>
#include <QStringList>

#include <string>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace orbedit::gui {

// A radio group of an editing panel. The panels name a pick by its item caption as the editor knows it ("West",
// "Port B"); a language file may show other texts on the buttons, so picks are matched by position, never by
// what a button shows. No pick at all is a state of its own.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& objectName, const QString& title, const std::vector<std::string>& items, int columns = 1,
               QWidget* parent = nullptr);

    // Checks the item with this caption; "" or an unknown caption checks none.
    void setChoice(const std::string& caption);
    // The caption of the checked item, "" for none.
    std::string choice() const;
    // Only the first `count` items are offered (the DiSEqC ports of "ToneBurst").
    void setItemCount(int count);
    QRadioButton* button(int index) const;

signals:
    // The user picked an item.
    void picked(const std::string& caption);

private:
    std::vector<std::string> m_items;
    QButtonGroup* m_group = nullptr;
};

} // namespace orbedit::gui
