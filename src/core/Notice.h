#pragma once

#include <string>

namespace orbedit::core {

enum class NoticeKind { Information, Warning, Error };

// Something an operation wants the user to see: a message box (text and title, one OK button) and, when `status`
// is not empty, the status-bar text that goes with it. Logic layers return these; the session shows them.
struct Notice {
    NoticeKind kind = NoticeKind::Information;
    std::string text;
    std::string title;
    std::string status;

    friend bool operator==(const Notice&, const Notice&) = default;
};

} // namespace orbedit::core
