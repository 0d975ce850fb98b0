#pragma once

#include "views/ViewModel.h"

namespace orbedit::app {
class ViewCommands;
}

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QPushButton;

namespace orbedit::gui {

// `panOpt`: satellite choice `cbSortSat`, sort kind `rgSort`, additional list `ComboBox3`, the grouping
// buttons, "Imprimer " and "Rafraîchir ". It lives in the hidden container `Tab5` and is lent to the filter
// window `TForm6`.
class OptionsPanel : public QWidget {
    Q_OBJECT
public:
    OptionsPanel(const views::ViewModel& views, app::ViewCommands& commands, QWidget* parent = nullptr);

    // Shows the view model's option lists when they changed.
    void reload(bool force = false);
    void setGroupButtonsEnabled(bool on);

    QComboBox* cbSortSat() const { return m_cbSortSat; }
    QComboBox* comboBox3() const { return m_comboBox3; }
    QButtonGroup* rgSort() const { return m_rgSort; }

    void cbSortSatChange(int entry);
    void rgSortClick(int kind);
    void ComboBox3Change(int entry);
    void BtnRefreshClick();

signals:
    // The grids must be refilled from the view model.
    void gridsChanged();
    // A sort kind was chosen: it replaces whatever header sort the grids show.
    void sortKindChosen();
    void contractClicked();
    void expandClicked();
    void ungroupClicked();
    void printClicked();

private:
    const views::ViewModel& m_views;
    app::ViewCommands& m_commands;
    QComboBox* m_cbSortSat = nullptr;
    QComboBox* m_comboBox3 = nullptr;
    QButtonGroup* m_rgSort = nullptr;
    QPushButton* m_contract = nullptr;
    QPushButton* m_expand = nullptr;
    QPushButton* m_ungroup = nullptr;
    std::uint64_t m_revision = 0;
    bool m_loading = false;
};

} // namespace orbedit::gui
