/*
 * Builds the about dialog: the program icon at the top left beside a column of title, release,
 * credits, a wrapped thanks text and two links, with one OK button that accepts it. Each widget
 * gets an object name so code can find it with findChild.
 */
#include "gui/AboutBox.h"

#include "gui/AppIcon.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orbedit::gui {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About PEXA Plus 3.00"));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setPixmap(appPixmap(96));
    // Keeps the icon at the top of the row when the text column is taller.
    icon->setAlignment(Qt::AlignTop);

    auto* title = new QLabel(QStringLiteral("VORN Orbedit +"), this);
    title->setObjectName(QStringLiteral("ProductName"));
    QFont big = title->font();
    // The title is 1.6 times the label's default size, so 9 points becomes 14.4.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);

    auto* release = new QLabel(QStringLiteral("Release 3.00"), this);
    release->setObjectName(QStringLiteral("Version"));
    auto* credit = new QLabel(QStringLiteral("Written by the orbedit developers, with Qt and zlib."), this);
    credit->setObjectName(QStringLiteral("Copyright"));
    auto* thanks = new QLabel(QStringLiteral("Thanks to everyone who tested the channel lists. This release also "
                                             "reads and converts U2C channel-list packages."),
                              this);
    thanks->setObjectName(QStringLiteral("Comments"));
    thanks->setWordWrap(true);

    auto* forum = new QLabel(QStringLiteral("<a href=\"%1\">Forum and news</a>").arg(QLatin1String(kForumUrl)), this);
    forum->setObjectName(QStringLiteral("lbForum"));
    // Clicks open the link target outside the program instead of emitting linkActivated.
    forum->setOpenExternalLinks(true);
    auto* mail =
        new QLabel(QStringLiteral("<a href=\"%1\">Write to the author</a>").arg(QLatin1String(kAuthorMail)), this);
    mail->setObjectName(QStringLiteral("lbMail"));
    mail->setOpenExternalLinks(true);

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(release);
    text->addSpacing(8);
    text->addWidget(credit);
    text->addWidget(thanks);
    text->addSpacing(8);
    text->addWidget(forum);
    text->addWidget(mail);
    // The stretch pushes the labels to the top when the dialog grows.
    text->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    // Stretch factor 1 gives the text column all extra width; the icon keeps its size.
    top->addLayout(text, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName(QStringLiteral("OKButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    setMinimumWidth(440);
}

} // namespace orbedit::gui
