#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;

namespace orbedit::app {
class ExchangeCommands;
}

namespace orbedit::gui {

class FavouriteReportModel;

// `PanFavReport`: what "Apply favourites from another file..." found, shown in the host window: one line per list
// (`LbFavReportLists`), the entries not found or found by their name alone (`FavReportTable`), "Copy report" and "
// Fermer ".
class FavouriteReportPanel : public QWidget {
    Q_OBJECT
public:
    explicit FavouriteReportPanel(app::ExchangeCommands& commands, QWidget* parent = nullptr);

    QLabel* listsLabel() const { return m_lists; }
    QTableView* table() const { return m_table; }
    FavouriteReportModel* model() const { return m_model; }
    // The report as the command group has it.
    void reload();
    // "Copy report": the report as text on the clipboard.
    void copyReport();

signals:
    // The report was copied; the text says so in the window's language.
    void copied(const QString& status);

private:
    app::ExchangeCommands& m_commands;
    QLabel* m_lists = nullptr;
    QLabel* m_allMatched = nullptr;
    QTableView* m_table = nullptr;
    FavouriteReportModel* m_model = nullptr;
};

} // namespace orbedit::gui
