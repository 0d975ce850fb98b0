/*
 * Builds the text sets for the views and the update tab from the message table. Keyed texts are
 * copied from the table only when their key exists; the other texts are translated from the
 * struct's defaults.
 */
#include "app/LocalizedTexts.h"

namespace orbedit::app {

namespace {

// Copies only when the key exists, so a missing entry leaves the struct's default text in place.
void take(const MessageTable& table, const char* key, std::string& into) {
    if (table.hasKey(key)) {
        into = table.text(key);
    }
}

} // namespace

views::ViewMessages viewMessages(const MessageTable& table) {
    views::ViewMessages m;
    take(table, "v_008", m.pleaseWait);
    take(table, "v_011", m.grouping);
    take(table, "v_017", m.tvChannels);
    take(table, "v_018", m.radioChannels);
    // These six texts have no key; each default is replaced in place by its localized form,
    // reached through a pointer.
    for (std::string* text :
         {&m.frequencies, &m.languages, &m.allSatellites, &m.allSystems, &m.allProviders, &m.allLanguages}) {
        *text = table.localized(*text);
    }
    return m;
}

update::UpdateMessages updateMessages(const MessageTable& table) {
    update::UpdateMessages m;
    take(table, "v_008", m.pleaseWait);
    take(table, "v_009", m.loadingUpdate);
    take(table, "v_017", m.tvChannels);
    take(table, "v_018", m.radioChannels);
    take(table, "v_024", m.startUpdateFor);
    take(table, "v_025", m.updateCompleted);
    // As in viewMessages, the unkeyed defaults are passed through localized rather than looked up
    // by key.
    m.frequencies = table.localized(m.frequencies);
    m.ofWhich = table.localized(m.ofWhich);
    m.transponders = table.localized(m.transponders);
    return m;
}

} // namespace orbedit::app
