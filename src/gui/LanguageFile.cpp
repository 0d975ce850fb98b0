/*
 * Loads a language file and applies its texts to live Qt objects. load reads the bytes with a size
 * limit and hands them to LanguageFileReader through parse. Translator::apply indexes every object
 * under a root by lower-cased object name, then gives each control of the file its captions, hints
 * and item texts through setCaption, setHint and setItems, and counts the objects that changed.
 * applyMessages fills the message table: the "various" texts for keys it already knows, and label
 * captions from controls named like opd<digits>_<digits>.
 */
#include "gui/LanguageFile.h"

#include "app/MessageTable.h"
#include "core/AtomicFile.h"
#include "gui/LanguageFileReader.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>

namespace orbedit::gui {

namespace {

// Case-insensitive, so "caption" and "CAPTION" both match "Caption".
bool is(QStringView a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// A tab page's parent is the tab widget's internal QStackedWidget, whose parent is the QTabWidget.
// *index is written only after both casts succeed, and the tab widget is returned only when the
// page is one of its tabs.
QTabWidget* tabWidgetOf(QWidget* page, int* index) {
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    if (stack == nullptr) {
        return nullptr;
    }
    auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
    if (tabs == nullptr) {
        return nullptr;
    }
    *index = tabs->indexOf(page);
    return *index >= 0 ? tabs : nullptr;
}

// Only an existing, writable property of type QString is written; the result is what the write
// reports.
bool setStringProperty(QObject* object, const char* name, const QString& text) {
    const QMetaObject* meta = object->metaObject();
    const int i = meta->indexOfProperty(name);
    if (i < 0) {
        return false;
    }
    const QMetaProperty p = meta->property(i);
    if (!p.isWritable() || p.metaType().id() != QMetaType::QString) {
        return false;
    }
    return p.write(object, text);
}

// Compiled once. It matches whole names such as "opd12_3", in any letter case.
const QRegularExpression& dialogLabelName() {
    static const QRegularExpression re(QStringLiteral("^opd\\d+_\\d+$"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

std::optional<LanguageFile> LanguageFile::parse(const QByteArray& xml, QString* error) {
    return LanguageFileReader::parse(xml, error);
}

// On a failed read, *error gets the reason text for the read status (when error is given), and
// nothing is parsed.
std::optional<LanguageFile> LanguageFile::load(const QString& path, QString* error) {
    // Checked before reading: a FIFO chosen as the language must not hang the start, nor a huge file stall it.
    const core::AtomicFile::ReadResult read =
        core::AtomicFile::readChecked(QFile::encodeName(path).toStdString(), kMaxFileSize);
    if (!read.ok()) {
        if (error != nullptr) {
            *error = QString::fromLatin1(core::AtomicFile::reason(read.status));
        }
        return std::nullopt;
    }
    return parse(
        QByteArray(reinterpret_cast<const char*>(read.bytes.data()), static_cast<qsizetype>(read.bytes.size())), error);
}

// The first window whose name matches, ignoring case; null when none does.
const LanguageWindow* LanguageFile::window(const QString& name) const {
    for (const LanguageWindow& w : windows) {
        if (w.name.compare(name, Qt::CaseInsensitive) == 0) {
            return &w;
        }
    }
    return nullptr;
}

// Order matters. Menus and actions come first, and other non-widgets try a "text" then a "title"
// property. For widgets, the tab-page test runs before the type tests, so a page gets its tab text
// rather than its own title. Line edits take the text as a placeholder. The window title is the
// last resort, for top-level widgets only; anything else returns false.
bool Translator::setCaption(QObject* object, const QString& text) {
    if (auto* menu = qobject_cast<QMenu*>(object)) {
        menu->setTitle(text);
        return true;
    }
    if (auto* action = qobject_cast<QAction*>(object)) {
        action->setText(text);
        return true;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return setStringProperty(object, "text", text) || setStringProperty(object, "title", text);
    }
    int index = -1;
    if (QTabWidget* tabs = tabWidgetOf(widget, &index)) {
        tabs->setTabText(index, text);
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
        return true;
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
        return true;
    }
    if (auto* dock = qobject_cast<QDockWidget*>(widget)) {
        dock->setWindowTitle(text);
        return true;
    }
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        // A field's caption is the hint it shows while empty; what the user typed stays.
        field->setPlaceholderText(text);
        return true;
    }
    if (setStringProperty(widget, "text", text) || setStringProperty(widget, "title", text)) {
        return true;
    }
    if (widget->isWindow()) {
        widget->setWindowTitle(text);
        return true;
    }
    return false;
}

// Menus and actions get the text both as status tip and as tooltip. A tab page also gets it as its
// tab tooltip. Any widget returns true, while other objects return false.
bool Translator::setHint(QObject* object, const QString& text) {
    if (auto* menu = qobject_cast<QMenu*>(object)) {
        menu->menuAction()->setStatusTip(text);
        menu->menuAction()->setToolTip(text);
        return true;
    }
    if (auto* action = qobject_cast<QAction*>(object)) {
        action->setStatusTip(text);
        action->setToolTip(text);
        return true;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return false;
    }
    int index = -1;
    if (QTabWidget* tabs = tabWidgetOf(widget, &index)) {
        tabs->setTabToolTip(index, text);
    }
    widget->setToolTip(text);
    widget->setStatusTip(text);
    return true;
}

// Keys are item indices, and a key past the end of the combo, list or button list is skipped.
// Returns true if at least one item took a text.
bool Translator::setItems(QObject* object, const QMap<int, QString>& items) {
    bool any = false;
    if (auto* combo = qobject_cast<QComboBox*>(object)) {
        for (auto it = items.cbegin(); it != items.cend(); ++it) {
            if (it.key() < combo->count()) {
                combo->setItemText(it.key(), it.value());
                any = true;
            }
        }
        return any;
    }
    if (auto* list = qobject_cast<QListWidget*>(object)) {
        for (auto it = items.cbegin(); it != items.cend(); ++it) {
            if (QListWidgetItem* item = list->item(it.key())) {
                item->setText(it.value());
                any = true;
            }
        }
        return any;
    }
    // An object that is neither a button group nor a widget leaves the list empty, so nothing
    // changes.
    QList<QAbstractButton*> buttons;
    if (auto* group = qobject_cast<QButtonGroup*>(object)) {
        buttons = group->buttons();
    } else if (auto* widget = qobject_cast<QWidget*>(object)) {
        // A radio group: its buttons in the order they were made.
        buttons = widget->findChildren<QAbstractButton*>();
    }
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        // For example, items {0: "Yes", 2: "No"} on two buttons: only button 0 is renamed.
        if (it.key() < buttons.size()) {
            buttons.at(it.key())->setText(it.value());
            any = true;
        }
    }
    return any;
}

int Translator::apply(const LanguageWindow& window, QObject* root) {
    if (root == nullptr) {
        return 0;
    }
    // The root is indexed too, so a control named like the window itself is found. Objects that
    // share a name all receive the control's texts.
    QHash<QString, QList<QObject*>> byName;
    const auto index = [&byName](QObject* o) {
        if (!o->objectName().isEmpty()) {
            byName[o->objectName().toLower()].append(o);
        }
    };
    index(root);
    for (QObject* o : root->findChildren<QObject*>()) {
        index(o);
    }
    int applied = 0;
    for (const LanguageControl& control : window.controls) {
        const auto found = byName.constFind(control.name.toLower());
        if (found == byName.cend()) {
            continue;
        }
        for (QObject* object : *found) {
            bool changed = false;
            for (const auto& [property, text] : control.properties) {
                // Caption, Caption.Text, Text and Title all set the caption, and Hint sets the
                // hint; any other property is ignored.
                if (is(property, "Caption") || is(property, "Caption.Text") || is(property, "Text") ||
                    is(property, "Title")) {
                    changed |= setCaption(object, text);
                } else if (is(property, "Hint")) {
                    changed |= setHint(object, text);
                }
            }
            if (!control.items.isEmpty()) {
                changed |= setItems(object, control.items);
            }
            // Counted once per object changed, however many of its properties applied.
            applied += changed ? 1 : 0;
        }
    }
    return applied;
}

// With a null window only the "various" texts are applied.
void Translator::applyMessages(const LanguageFile& file, const LanguageWindow* window, app::MessageTable& messages) {
    for (const auto& [key, value] : file.various) {
        // Only the registered keys take a text, as the message table of the window has no others.
        if (messages.hasKey(key.toStdString())) {
            messages.setText(key.toStdString(), value.toStdString());
        }
    }
    if (window == nullptr) {
        return;
    }
    for (const LanguageControl& control : window->controls) {
        if (!dialogLabelName().match(control.name).hasMatch()) {
            continue;
        }
        for (const auto& [property, text] : control.properties) {
            if (is(property, "Caption") || is(property, "Caption.Text")) {
                // The label caption is keyed by the lower-cased control name.
                messages.setLabelCaption(control.name.toLower().toStdString(), text.toStdString());
            }
        }
    }
}

} // namespace orbedit::gui
