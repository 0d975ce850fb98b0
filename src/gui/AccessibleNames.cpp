/*
 * Gives an accessible name to item views (headers excluded), line edits and progress bars under a
 * root widget that lack one. A line edit alone in a titled group box takes the group's title, a
 * control that some label names as its buddy is left as it is, and the rest take a fixed English
 * name found by object name. Names set here carry a dynamic property, so a later run, such as
 * after a language change, replaces them, while names set elsewhere are kept.
 */
#include "gui/AccessibleNames.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QWidget>

#include <algorithm>

namespace orbedit::gui {

namespace {

// Control name -> what it shows. Lists and grids are named after their content, fields after what they hold.
const QHash<QString, QString>& namesByControl() {
    // Built once, on the first call, and shared by every later one.
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> n{
            {QStringLiteral("SatListView"), QStringLiteral("Satellites")},
            {QStringLiteral("TpListView"), QStringLiteral("Transponders")},
            {QStringLiteral("ChanListView"), QStringLiteral("Channels")},
            {QStringLiteral("ChanListSearch"), QStringLiteral("Search channels")},
            {QStringLiteral("ProvListView"), QStringLiteral("Providers")},
            {QStringLiteral("CaIDListView"), QStringLiteral("CA systems")},
            {QStringLiteral("LgListView"), QStringLiteral("Languages")},
            {QStringLiteral("TVList"), QStringLiteral("TV channels/data")},
            {QStringLiteral("RadioList"), QStringLiteral("Radio channels")},
            {QStringLiteral("GridSearch"), QStringLiteral("Search the grids")},
            {QStringLiteral("favList6"), QStringLiteral("Recycle bin")},
            {QStringLiteral("M_SatListView"), QStringLiteral("Update satellites")},
            {QStringLiteral("M_TpListView"), QStringLiteral("Update transponders")},
            {QStringLiteral("M_TVList"), QStringLiteral("Update TV channels/data")},
            {QStringLiteral("M_RadioList"), QStringLiteral("Update radio channels")},
            {QStringLiteral("FavReportTable"), QStringLiteral("Favourites report")},
            {QStringLiteral("pbar"), QStringLiteral("Progress")},
        };
        for (int k = 1; k <= 5; ++k) {
            // For example k 3 maps favList3 to Favourite list 3 and m_favList3 to Update favourite
            // list 3; the bin, favList6, is listed above.
            n.insert(QStringLiteral("favList%1").arg(k), QStringLiteral("Favourite list %1").arg(k));
            n.insert(QStringLiteral("m_favList%1").arg(k), QStringLiteral("Update favourite list %1").arg(k));
        }
        return n;
    }();
    return names;
}

} // namespace

void nameUnlabelledControls(QWidget& root) {
    // Names given here are given again after a change of language; names set elsewhere are kept.
    static const char* const kGivenHere = "orbeditGivenName";
    // Collected once, since every candidate is checked against all labels under the root.
    const QList<QLabel*> labels = root.findChildren<QLabel*>();
    for (QWidget* w : root.findChildren<QWidget*>()) {
        const bool control =
            (qobject_cast<QAbstractItemView*>(w) != nullptr && qobject_cast<QHeaderView*>(w) == nullptr) ||
            qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QProgressBar*>(w) != nullptr;
        // Unnamed controls and those marked as named here go on; any other name stays.
        if (!control || (!w->accessibleName().isEmpty() && !w->property(kGivenHere).toBool())) {
            continue;
        }
        // The single field of a group is named by the group's title, in the window's language.
        auto* group = qobject_cast<QGroupBox*>(w->parentWidget());
        // findChildren searches the whole group, so a second line edit nested deeper also blocks
        // this.
        if (group != nullptr && qobject_cast<QLineEdit*>(w) != nullptr &&
            group->findChildren<QLineEdit*>().size() == 1 && !group->title().trimmed().isEmpty()) {
            w->setAccessibleName(group->title().trimmed());
            w->setProperty(kGivenHere, true);
            continue;
        }
        // A label pointing at the field names it already, in the window's language.
        if (std::any_of(labels.begin(), labels.end(), [w](const QLabel* l) { return l->buddy() == w; })) {
            continue;
        }
        // An object name not in the table leaves the control unnamed.
        if (const auto it = namesByControl().constFind(w->objectName()); it != namesByControl().constEnd()) {
            w->setAccessibleName(*it);
            w->setProperty(kGivenHere, true);
        }
    }
}

} // namespace orbedit::gui
