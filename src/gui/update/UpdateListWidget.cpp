#include "gui/update/UpdateListWidget.h"

#include "gui/update/StateColours.h"
#include "gui/update/UpdateListModel.h"
#include "update/UpdateComparison.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace orbedit::gui {

namespace {

// Entries the comparison hides (the only-new switch) stay out of the view.
class ShownEntries : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        return sourceModel()->index(row, 0, parent).data(ListEntryModel::VisibleRole).toBool();
    }
};

// Check box, caption and info on the first line, notes below; the text in the entry's state colour as far as it
// reads on the list's background, and a stripe of the exact colour at the left edge of new and aqua entries.
class StateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kStripe = 4;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return entrySizeHint(option, index, 140);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        opt.rect.adjust(kStripe + 2, 0, 0, 0);
        const QString caption = opt.text;
        opt.text.clear();
        const QWidget* w = option.widget;
        QStyle* style = w != nullptr ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);

        // The option's palette now carries the entry's colour as its text colour: the list's own colours come
        // from the palette the view gave.
        const bool selected = (opt.state & QStyle::State_Selected) != 0;
        const QColor text = UpdateListWidget::entryTextColour(index, option.palette, selected);
        const QVariant fg = index.data(Qt::ForegroundRole);
        if (fg.isValid() && fg.value<QBrush>().color() != toolkitColour(update::kPlainColour)) {
            p->fillRect(QRect(option.rect.left(), option.rect.top() + 1, kStripe, option.rect.height() - 2),
                        fg.value<QBrush>().color());
        }

        const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w).adjusted(2, 3, -4, -3);
        paintEntryTexts(p, opt, index, caption, r, text, text);
    }
};

} // namespace

UpdateListWidget::UpdateListWidget(const QString& objectName, const views::ListModel& list, bool checkBoxes,
                                   QWidget* parent)
    : QWidget(parent), m_list(list) {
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

    m_model = new UpdateListModel(list, this);
    m_model->setCheckBoxes(checkBoxes);
    m_model->setTickHandler([this](int entry, bool on) { emit tickRequested(entry, on); });
    m_proxy = new ShownEntries(this);
    m_proxy->setSourceModel(m_model);
    m_view = new QListView(this);
    m_view->setObjectName(objectName + QStringLiteral("View"));
    m_view->setModel(m_proxy);
    m_view->setItemDelegate(new StateDelegate(m_view));
    m_view->setUniformItemSizes(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->installEventFilter(this);
    layout->addWidget(m_view, 1);

    m_footer = new QLabel(this);
    m_footer->setObjectName(objectName + QStringLiteral("Footer"));
    m_footer->setTextFormat(Qt::RichText);
    m_footer->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    m_footer->setAlignment(Qt::AlignCenter);
    m_footer->setWordWrap(true);
    m_footer->hide();
    connect(m_footer, &QLabel::linkActivated, this, &UpdateListWidget::anchorClicked);
    layout->addWidget(m_footer);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!m_syncing && current.isValid()) {
            m_justChanged = true;
            emit entryClicked(m_proxy->mapToSource(current).row());
        }
    });
    connect(m_view, &QListView::clicked, this, [this](const QModelIndex& index) {
        // A click on the entry that is already current selects it again, as every click of the list does.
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
    reload();
}

QColor UpdateListWidget::entryTextColour(const QModelIndex& index, const QPalette& palette, bool selected) {
    if (selected) {
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    }
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    const QVariant fg = index.data(Qt::ForegroundRole);
    if (!fg.isValid()) {
        return text;
    }
    return readableColour(fg.value<QBrush>().color(), palette.color(QPalette::Active, QPalette::Base), text);
}

void UpdateListWidget::setFooterLinks(const QList<QPair<QString, QString>>& links) {
    m_links = links;
    showLinks();
}

void UpdateListWidget::showLinks() {
    // Rich text keeps a link colour of its own, which a dark skin would hide; the skin's link colour is taken as
    // far as it reads on the window.
    const QPalette& p = palette();
    const QString colour =
        readableColour(p.color(QPalette::Active, QPalette::Link), p.color(QPalette::Active, QPalette::Window),
                       p.color(QPalette::Active, QPalette::WindowText))
            .name();
    QStringList html;
    for (const auto& [anchor, caption] : m_links) {
        QString text = caption.toHtmlEscaped();
        text.replace(QStringLiteral("  "), QStringLiteral(" &nbsp;")); // "Unselect  All" keeps its two blanks
        html << QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>").arg(anchor.toHtmlEscaped(), colour, text);
    }
    m_footer->setText(html.join(QStringLiteral(" &nbsp;&nbsp; ")));
    m_footer->setVisible(!m_links.isEmpty());
}

void UpdateListWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        showLinks();
    }
}

void UpdateListWidget::reload() {
    m_header->setText(QString::fromStdString(m_list.header()));
    // Rows that go while the model reloads move the view's current entry: that is no click of the user, and a
    // handler run from inside the reload would change the list under it.
    m_syncing = true;
    m_model->reload();
    m_syncing = false;
    selectFromList();
}

void UpdateListWidget::selectFromList() {
    m_syncing = true;
    const int sel = m_list.selectedIndex();
    const QModelIndex shown = m_proxy->mapFromSource(sel >= 0 ? m_model->index(sel, 0) : QModelIndex());
    if (shown.isValid()) {
        m_view->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect);
        m_view->scrollTo(shown);
    } else {
        m_view->selectionModel()->clear();
    }
    m_syncing = false;
}

bool UpdateListWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        emit spacePressed();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString UpdateListWidget::headerText() const {
    return m_header->text();
}

int UpdateListWidget::entryAt(int viewRow) const {
    const QModelIndex i = m_proxy->index(viewRow, 0);
    return i.isValid() ? m_proxy->mapToSource(i).row() : -1;
}

int UpdateListWidget::shownCount() const {
    return m_proxy->rowCount();
}

int UpdateListWidget::rowOf(int entry) const {
    const QModelIndex i = m_proxy->mapFromSource(m_model->index(entry, 0));
    return i.isValid() ? i.row() : -1;
}

} // namespace orbedit::gui
