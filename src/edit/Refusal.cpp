/*
 * Builds Refusal values through static factories, each setting the kind plus a key, a literal text
 * or a control name. text() renders the value: a keyed refusal is looked up through the caller's
 * Lookup, trimmed, and followed by its suffix, while a keyless one returns its text unchanged.
 */
#include "edit/Refusal.h"

#include "edit/EntryText.h"

namespace orbedit::edit {

Refusal Refusal::message(std::string key, std::string suffix, Kind kind) {
    Refusal r;
    r.m_kind = kind;
    r.m_key = std::move(key);
    r.m_text = std::move(suffix);
    return r;
}

Refusal Refusal::literal(std::string text, Kind kind) {
    Refusal r;
    r.m_kind = kind;
    r.m_text = std::move(text);
    return r;
}

Refusal Refusal::invalidEntry(std::string control, std::string text) {
    Refusal r = literal(std::move(text), Kind::InvalidEntry);
    r.m_control = std::move(control);
    return r;
}

Refusal Refusal::outOfRange(std::string control, const std::string& french, const std::string& english,
                            const std::string& entry, unsigned min, unsigned max) {
    // The entry appears trimmed in both language halves, so an entry " 70000" with range 0 to
    // 65535 shows as "70000" in each.
    const std::string shown = trimEntry(entry);
    return invalidEntry(std::move(control), french + " invalide : \"" + shown + "\" (" + std::to_string(min) + " à " +
                                                std::to_string(max) + ").\r\nInvalid " + english + ": \"" + shown +
                                                "\" (" + std::to_string(min) + "-" + std::to_string(max) + ").");
}

Refusal Refusal::silent(std::string text) {
    return literal(std::move(text), Kind::Silent);
}

std::string Refusal::text(const Lookup& lookup) const {
    if (m_key.empty()) {
        return m_text;
    }
    // With an empty Lookup the key itself stands as the message, so "v_014" is shown as "v_014"
    // followed by the suffix.
    return trimEntry(lookup ? lookup(m_key) : m_key) + m_text;
}

} // namespace orbedit::edit
