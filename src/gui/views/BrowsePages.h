#pragma once

#include "app/SessionChange.h"

#include <QObject>

#include <functional>

class QAbstractItemView;

namespace orbedit::gui {

class BrowsePage;
class GeneralGrids;
class InfoPanel;
class OptionsPanel;
class PrintPanel;
class TfmMain;

// The views of the main database in the main window: the browsing lists on the first tab, the general grids
// `pgList` as the first pane of the second tab, the options panel `panOpt` (in `Tab5`, lent to the filter
// window by `Label13`), the print panel `PanPrint` (in `Tab4`, shown by the host window) and the wait notice
// `PanInfo`. Keeps them in step with the session.
class BrowsePages : public QObject {
    Q_OBJECT
public:
    explicit BrowsePages(TfmMain& window);

    BrowsePage* browsePage() const { return m_browse; }
    GeneralGrids* grids() const { return m_grids; }
    OptionsPanel* options() const { return m_options; }
    PrintPanel* printPanel() const { return m_print; }
    // The favourites grids the print panel offers (k = 0..4), installed after these pages.
    void setFavouriteGrids(std::function<QAbstractItemView*(int k)> grids) { m_favouriteGrids = std::move(grids); }
    InfoPanel* infoPanel() const { return m_info; }

    // Reloads every widget from the view model.
    void reloadAll();
    // The skin's list colours on every browsing list of the window.
    void applyListColours();
    void onSessionChange(const app::SessionChange& change);
    // pc1Change of the main window's tab set (tabs 1..3).
    void pc1Change(int tab);
    // "Imprimer ": the host window shows the print panel.
    void BtnPrintClick();

private:
    TfmMain& m_window;
    BrowsePage* m_browse = nullptr;
    GeneralGrids* m_grids = nullptr;
    OptionsPanel* m_options = nullptr;
    PrintPanel* m_print = nullptr;
    std::function<QAbstractItemView*(int)> m_favouriteGrids;
    InfoPanel* m_info = nullptr;
};

// Installs the views into the window; the window owns what is returned.
BrowsePages* installBrowsePages(TfmMain& window);

} // namespace orbedit::gui
