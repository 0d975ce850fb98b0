#pragma once

#include <QIcon>
#include <QPixmap>

namespace orbedit::gui {

// The program icon, drawn rather than shipped: a dish under an orbit.
QPixmap appPixmap(int size);
QIcon appIcon();

// Where the "forum" and "mail" links of the about box and the start screen lead.
inline constexpr const char* kForumUrl = "https://orbedit.example.org/forum";
inline constexpr const char* kAuthorMail = "mailto:orbedit@example.org";

} // namespace orbedit::gui
