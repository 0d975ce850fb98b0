/*
 * Builds a browsing list as a header label, an optional search box, a list view and a footer, all
 * filled from a view-model list. Entries reach the view through a filter proxy over a
 * ListEntryModel, so view rows and list-model entry indexes differ and are mapped both ways.
 * Selection flows inward only: selectFromModel puts the view's current row on the list model's
 * selected entry, and user gestures leave as entryClicked and entryDoubleClicked carrying
 * list-model indexes. m_syncing marks changes the widget makes itself, so they emit nothing, and
 * m_justChanged keeps one press from emitting twice.
 */
#include "gui/views/BrowseListWidget.h"

#include "gui/views/ListEntryModel.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace orbedit::gui {

namespace {

// Hidden entries and entries the search text does not match stay out of the view.
class EntryFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // invalidateFilter reruns filterAcceptsRow over every source row, so the view shows the new
    // match set at once.
    void setText(const QString& text) {
        m_text = text;
        invalidateFilter();
    }

protected:
    // Hidden entries are rejected before the text is looked at; an empty search text accepts every
    // visible entry.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const QModelIndex i = sourceModel()->index(row, 0, parent);
        if (!i.data(ListEntryModel::VisibleRole).toBool()) {
            return false;
        }
        // The match is a case-insensitive substring test on the search string: the text "sat"
        // accepts an entry whose search string holds "SAT".
        return m_text.isEmpty() || i.data(ListEntryModel::SearchRole).toString().contains(m_text, Qt::CaseInsensitive);
    }

private:
    QString m_text;
};

// Caption with the info text at the right, the notes line below in a smaller, dimmer font.
class EntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // With uniform item sizes set on the view, this hint sets the height of every row.
        return entrySizeHint(option, index, 120);
    }

    // The style draws the background, selection and icon with the caption cleared, so it paints no
    // text; the caption, info and notes are then painted into the style's text rectangle.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString caption = opt.text;
        opt.text.clear();
        const QWidget* w = option.widget;
        QStyle* style = w != nullptr ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);

        // The text area is inset 2 px on the left, 3 px top and bottom, and 4 px on the right.
        const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w).adjusted(2, 3, -4, -3);
        const bool selected = (opt.state & QStyle::State_Selected) != 0;
        const QPalette::ColorRole role = selected ? QPalette::HighlightedText : QPalette::Text;
        QColor text = opt.palette.color(QPalette::Active, role);
        const QVariant fg = index.data(Qt::ForegroundRole);
        // An entry's own foreground colour is used only when it is not selected, so selected text
        // keeps the palette's highlighted-text colour.
        if (fg.isValid() && !selected) {
            text = fg.value<QBrush>().color();
        }
        // Dimmer than the caption, but not on a selection: a saturated highlight (orange, teal) leaves too little
        // contrast for a faded line.
        QColor dim = text;
        // An alpha of 170 of 255 is about two thirds opacity; 235 is about 92 %.
        dim.setAlpha(selected ? 235 : 170);
        paintEntryTexts(p, opt, index, caption, r, text, dim);
    }
};

} // namespace

BrowseListWidget::BrowseListWidget(const QString& objectName, const views::ListModel& list, bool withSearch,
                                   QWidget* parent)
    : QWidget(parent), m_list(list) {
    // Child names derive from the list's name: "ChanList" gives "ChanListHeader",
    // "ChanListSearch", "ChanListView" and "ChanListFooter".
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_header = new QLabel(this);
    m_header->setObjectName(objectName + QStringLiteral("Header"));
    QFont f = m_header->font();
    f.setBold(true);
    m_header->setFont(f);
    m_header->setAlignment(Qt::AlignCenter);
    m_header->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_header);
    if (withSearch) {
        m_search = new QLineEdit(this);
        m_search->setObjectName(objectName + QStringLiteral("Search"));
        m_search->setPlaceholderText(tr("Rechercher un nom, un fournisseur ou un ID de service"));
        m_search->setClearButtonEnabled(true);
        layout->addWidget(m_search);
    }
    m_model = new ListEntryModel(list, this);
    m_proxy = new EntryFilter(this);
    m_proxy->setSourceModel(m_model);
    m_view = new QListView(this);
    m_view->setObjectName(objectName + QStringLiteral("View"));
    m_view->setModel(m_proxy);
    // The view owns the delegate through its parent.
    m_view->setItemDelegate(new EntryDelegate(m_view));
    m_view->setUniformItemSizes(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setMouseTracking(true);
    // The stretch factor of 1 gives all spare height to the view; header, search box and footer
    // keep their natural height.
    layout->addWidget(m_view, 1);
    m_footer = new QLabel(this);
    m_footer->setObjectName(objectName + QStringLiteral("Footer"));
    m_footer->hide();
    layout->addWidget(m_footer);

    if (m_search != nullptr) {
        connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
            // The static_cast holds because m_proxy is always the EntryFilter made in the
            // constructor. Trimming keeps spaces alone from filtering. The selection is placed
            // again because the selected entry may have been filtered out or back in.
            static_cast<EntryFilter*>(m_proxy)->setText(text.trimmed());
            selectFromModel();
            updateHeader();
        });
    }
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // Only user changes report: m_justChanged tells the clicked handler that this press
        // already emitted.
        if (!m_syncing && current.isValid()) {
            m_justChanged = true;
            emit entryClicked(m_proxy->mapToSource(current).row());
        }
    });
    connect(m_view, &QListView::clicked, this, [this](const QModelIndex& index) {
        // A click on the entry that is already current selects it again (the handler reruns, as in the list
        // component, where every click selects).
        const bool changed = m_justChanged;
        m_justChanged = false;
        if (!changed && !m_syncing && index.isValid()) {
            emit entryClicked(m_proxy->mapToSource(index).row());
        }
    });
    connect(m_view, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            emit entryDoubleClicked(m_proxy->mapToSource(index).row());
        }
    });
    // Runs last, once the model, proxy and connections exist, so header, footer and selection
    // match the list on first show.
    reload();
}

void BrowseListWidget::updateHeader() {
    const QString header = QString::fromStdString(m_list.header());
    const bool searching = m_search != nullptr && !m_search->text().trimmed().isEmpty();
    // With header text H and a search leaving 3 rows, the header reads "3 of H".
    m_header->setText(searching ? QStringLiteral("%1 of %2").arg(shownCount()).arg(header) : header);
}

void BrowseListWidget::clearSearch() {
    if (m_search != nullptr) {
        m_search->clear();
    }
}

void BrowseListWidget::setColours(const QColor& fill, const QColor& gradientEnd, const QColor& font) {
    // The gradient runs diagonally from the top-left fill to the bottom-right end colour;
    // QColor::name gives each colour as #rrggbb.
    m_view->setStyleSheet(QStringLiteral("QListView { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, "
                                         "stop:1 %2); color: %3; }")
                              .arg(fill.name(), gradientEnd.name(), font.name()));
}

void BrowseListWidget::reload() {
    updateHeader();
    m_footer->setText(QString::fromStdString(m_list.footer()));
    // The footer shows only when the list has footer text, so an empty list footer takes no row.
    m_footer->setVisible(!m_list.footer().empty());
    // Rows that go while the model reloads move the view's current entry: that is no click of the user, and a
    // handler run from inside the reload would change the list under it.
    m_syncing = true;
    m_model->reload();
    m_syncing = false;
    // Placed after the reload, since the model's rows may have changed under the view's current
    // row.
    selectFromModel();
}

void BrowseListWidget::selectFromModel() {
    m_syncing = true;
    const int sel = m_list.selectedIndex();
    // A negative selected index maps to an invalid index, so the view's selection is cleared.
    const QModelIndex src = sel >= 0 ? m_model->index(sel, 0) : QModelIndex();
    const QModelIndex shown = m_proxy->mapFromSource(src);
    // An entry the filter hides has no view row, which also clears the selection.
    if (shown.isValid()) {
        m_view->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect);
        m_view->scrollTo(shown);
    } else {
        m_view->selectionModel()->clear();
    }
    m_syncing = false;
}

QString BrowseListWidget::headerText() const {
    return m_header->text();
}

int BrowseListWidget::entryAt(int viewRow) const {
    const QModelIndex i = m_proxy->index(viewRow, 0);
    // A view row outside the proxy's rows gives -1.
    return i.isValid() ? m_proxy->mapToSource(i).row() : -1;
}

int BrowseListWidget::shownCount() const {
    return m_proxy->rowCount();
}

} // namespace orbedit::gui
