#pragma once

#include <map>
#include <string>

namespace orbedit::app {

// The thirty translatable messages "v_001".."v_030" (and a few of the editor's own, such as the unsaved-changes
// question) and the translatable captions of the hidden labels that
// dialogs take their filters and titles from ("opd1_1", ...). Lookups ignore case. Texts are UTF-8.
class MessageTable {
public:
    MessageTable();

    // Message text, or "" for an unknown key.
    std::string text(const std::string& key) const;
    void setText(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;

    // The program's fixed texts (message boxes, their titles, status texts) are French by default; each has a key
    // ("txt_...") that a language file may translate. Returns the text in the current language, or `text` itself
    // when it is not one of them.
    std::string localized(const std::string& text) const;

    std::string labelCaption(const std::string& label) const;
    void setLabelCaption(const std::string& label, const std::string& caption);

    // The default English texts (as the built-in language file gives them).
    static std::map<std::string, std::string> englishTexts();
    static std::map<std::string, std::string> englishLabelCaptions();

private:
    std::map<std::string, std::string> m_texts;
    std::map<std::string, std::string> m_labels;
    std::map<std::string, std::string> m_fixedKeys; // French default text -> key
};

} // namespace orbedit::app
