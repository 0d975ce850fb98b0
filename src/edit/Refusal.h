#pragma once

#include <functional>
#include <string>

namespace orbedit::edit {

// Why an editing command did not go on, as the message the user gets. Texts of the message table are named by
// their key, so that the session shows them in the current language; the others are carried as they stand.
class Refusal {
public:
    enum class Kind {
        Message,      // a message box
        Warning,      // a warning box with one OK button
        InvalidEntry, // an entry that cannot be stored; control() names the field
        Silent,       // the command just does nothing; text() says why, for callers that must report it
    };

    // Message "v_0nn" of the message table, trimmed, followed by `suffix`.
    static Refusal message(std::string key, std::string suffix = {}, Kind kind = Kind::Message);
    static Refusal literal(std::string text, Kind kind = Kind::Message);
    static Refusal invalidEntry(std::string control, std::string text);
    static Refusal silent(std::string text);
    // A number field whose entry does not fit the record's field: names the field (French, then English) and the
    // range it takes, as the other entry refusals do.
    static Refusal outOfRange(std::string control, const std::string& french, const std::string& english,
                              const std::string& entry, unsigned min, unsigned max);

    // "v_014": the command needs the transponder page of `pcBy`; the session switches to it.
    static Refusal transponderPageNeeded() { return message("v_014"); }

    Kind kind() const { return m_kind; }
    const std::string& key() const { return m_key; }
    // The literal text, or what follows the translated message.
    const std::string& textPart() const { return m_text; }
    const std::string& control() const { return m_control; }

    using Lookup = std::function<std::string(const std::string& key)>;
    // The text to show: the trimmed message of key() as `lookup` gives it, then textPart(); or the literal text.
    std::string text(const Lookup& lookup) const;

    friend bool operator==(const Refusal&, const Refusal&) = default;

private:
    Kind m_kind = Kind::Message;
    std::string m_key;
    std::string m_text;
    std::string m_control;
};

} // namespace orbedit::edit
