#pragma once

#include <QIcon>
#include <QPixmap>

namespace orbedit::gui {

// The program icon: a dish under an orbit, the picture the desktop shows for orbedit.
QPixmap appPixmap(int size);
QIcon appIcon();

// Where the "forum" and "mail" links of the about box and the start screen lead.
inline constexpr const char* kForumUrl = "https://orbedit.example.org/forum";
inline constexpr const char* kAuthorMail = "mailto:orbedit@example.org";

} // namespace orbedit::gui
