#pragma once

#include "gui/views/ListEntryModel.h"

#include <functional>

namespace orbedit::gui {

// `M_SatList` or `M_TpList` as a Qt model: the comparison's entries, with a check box on those that can be ticked
// (new and aqua entries) and none on plain ones. A click in a check box goes to the tick handler (the update
// commands); the model changes only when it reloads the list afterwards.
class UpdateListModel : public ListEntryModel {
    Q_OBJECT
public:
    using TickHandler = std::function<void(int entry, bool on)>;

    explicit UpdateListModel(const views::ListModel& list, QObject* parent = nullptr);
    void setTickHandler(TickHandler handler) { m_tick = std::move(handler); }
    // Without check boxes (the satellite list) no entry shows one, whatever its colour.
    void setCheckBoxes(bool on) { m_checkBoxes = on; }

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    bool tickable(const QModelIndex& index) const;

    TickHandler m_tick;
    bool m_checkBoxes = true;
};

} // namespace orbedit::gui
