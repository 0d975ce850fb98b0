#pragma once

#include <QAbstractProxyModel>
#include <QVector>

namespace orbedit::gui {

// Groups the rows of a flat table by the text of one column: one top-level group row per distinct value (in
// the order of first appearance), the rows with that value under it. Without a group column the proxy is the
// table itself. Group rows are never services: they map to no source row, cannot be dragged and carry
// GroupRole.
class GroupingProxyModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    static constexpr int GroupRole = Qt::UserRole + 20;

    explicit GroupingProxyModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;

    // -1 removes the grouping.
    void setGroupColumn(int column);
    int groupColumn() const { return m_column; }
    bool isGrouped() const { return m_column >= 0; }
    bool isGroupRow(const QModelIndex& index) const;
    // RadioList draws its group rows underlined.
    void setGroupRowsUnderlined(bool on) { m_underline = on; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex& proxy) const override;
    QModelIndex mapFromSource(const QModelIndex& source) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Group {
        QString value;
        QVector<int> rows; // source rows
    };
    void rebuild();
    void regroup();

    int m_column = -1;
    bool m_underline = false;
    QVector<Group> m_groups;
    QVector<int> m_groupOf;    // source row -> group
    QVector<int> m_positionOf; // source row -> position in its group
};

} // namespace orbedit::gui
