/*
 * Builds skins (palette, style sheet and list colours) from a table of built-in tones or from a
 * skin file, and installs the chosen one on the application. builtIn() derives all three parts
 * from one Tones row. loadSkinFile() reads a file under size and type checks, refuses non-text,
 * rule-less content and style sheets naming outside files it cannot read, then hands the text to
 * parseSkinText(). apply() records the index, file and skin, then install() sets the proxy style,
 * palette and sheet before skinChanged() is emitted.
 */
#include "gui/SkinManager.h"

#include "core/AtomicFile.h"
#include "gui/SkinFileReader.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QRegularExpression>
#include <QStyle>
#include <QStringDecoder>
#include <QStyleFactory>

#include <algorithm>

namespace orbedit::gui {

namespace {

// The handful of colours a built-in look is made of; palette and style sheet are derived from them.
struct Tones {
    const char* name;
    const char* window;
    const char* base;
    const char* alternate;
    const char* text;
    const char* button;
    const char* highlight;
    const char* highlightedText;
    const char* barTop; // menu bar, tab and header gradients
    const char* barBottom;
    const char* barText;
    const char* border;
    const char* accent; // selected tab, focus frames
    const char* listFill;
    const char* listGradientEnd;
    const char* listFont;
};

// A row's position is its index for builtIn() and apply() and its place in builtInNames(). Values
// follow the member order of Tones.
constexpr Tones kTones[] = {
    // Tribute: the classic grey desktop look with steel-blue accents.
    {"Tribute", "#e9ecf0", "#ffffff", "#f3f6fa", "#1b1f24", "#e1e5ea", "#3d6fa6", "#ffffff", "#f7f9fb", "#d9dfe7",
     "#1b1f24", "#a9b3bf", "#3d6fa6", "#f0fbff", "#d6e6f5", "#10243a"},
    // Orange: warm sand tones with orange accents.
    {"Orange", "#f6efe6", "#fffdf9", "#fbf3e8", "#2b1d10", "#f0e2cf", "#e07a1f", "#ffffff", "#ffb25e", "#e9802a",
     "#2b1d10", "#c99a6b", "#d0661a", "#fff4e6", "#ffd3a3", "#4a2a0a"},
    // Azura: light azure with deep blue accents.
    {"Azura", "#e6f2fb", "#ffffff", "#eef7fd", "#0d2338", "#d4e9f8", "#1f7fd1", "#ffffff", "#8fcbf5", "#3f9ee6",
     "#06223d", "#8cb7da", "#1f7fd1", "#f2faff", "#bfe1fa", "#08304f"},
    // Win Seven: pale glassy blue bars and gradient buttons.
    {"Win Seven", "#eef2f7", "#ffffff", "#f5f8fc", "#1e1e1e", "#f2f2f2", "#3399ff", "#ffffff", "#fdfeff", "#dbe6f4",
     "#1e395b", "#8e9fb5", "#3399ff", "#ffffff", "#dce9f8", "#1e395b"},
    // Vorn Zux: the dark house look, charcoal with teal accents.
    {"Vorn Zux", "#24282e", "#1b1e23", "#22262c", "#e3e6ea", "#31363e", "#14a38b", "#ffffff", "#343a43", "#272b31",
     "#e3e6ea", "#464d57", "#1fc2a5", "#2a2f36", "#1b3b36", "#d9f4ee"},
};

// Text of a disabled control: halfway between the text and the window, faded enough to read as off and still
// legible on every look (the border tone of the light looks was too faint on their coloured buttons).
QColor disabledTextOf(const QColor& text, const QColor& window) {
    // Each channel is the mean of the two: black text on a white window gives (0.5, 0.5, 0.5).
    // Alpha is not blended, so the result is opaque.
    return QColor::fromRgbF((text.redF() + window.redF()) / 2, (text.greenF() + window.greenF()) / 2,
                            (text.blueF() + window.blueF()) / 2);
}

QPalette paletteOf(const Tones& t) {
    QPalette p;
    const QColor window(t.window), base(t.base), alternate(t.alternate), text(t.text), button(t.button),
        highlight(t.highlight), highlightedText(t.highlightedText), accent(t.accent);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, alternate);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(t.border));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, highlightedText);
    p.setColor(QPalette::Link, accent);
    // Lightness runs 0–255, so a window below 128 counts as dark. There the light bevel is the
    // button brightened by 30% rather than white, and the shadow is black.
    const bool dark = window.lightness() < 128;
    p.setColor(QPalette::Light, dark ? button.lighter(130) : QColor(Qt::white));
    p.setColor(QPalette::Midlight, button.lighter(110));
    p.setColor(QPalette::Mid, QColor(t.border));
    p.setColor(QPalette::Dark, button.darker(dark ? 150 : 130));
    p.setColor(QPalette::Shadow, dark ? QColor(Qt::black) : button.darker(200));
    const QColor disabledText = disabledTextOf(text, window);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    // A field that takes no input sits on the window's colour, not on a white field's.
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    return p;
}

QString styleSheetOf(const Tones& t) {
    QString qss = QStringLiteral(R"(
QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); color: %3;
           border-bottom: 1px solid %4; }
QMenuBar::item { padding: 4px 10px; background: transparent; }
QMenuBar::item:selected { background: %5; color: %6; border-radius: 3px; }
QMenu { background: %7; color: %8; border: 1px solid %4; }
QMenu::item { padding: 4px 24px 4px 24px; }
QMenu::item:selected { background: %5; color: %6; }
QMenu::item:disabled { color: %11; }
QMenuBar::item:disabled { color: %11; }
QMenu::separator { height: 1px; background: %4; margin: 3px 6px; }
QTabWidget::pane { border: 1px solid %4; top: -1px; background: %9; }
QTabBar::tab { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); color: %3;
               border: 1px solid %4; padding: 5px 14px; margin-right: 2px;
               border-top-left-radius: 4px; border-top-right-radius: 4px; }
QTabBar::tab:selected { background: %9; color: %8; border-bottom-color: %9; border-top: 2px solid %10; }
QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); color: %3;
                       border: 0px; border-right: 1px solid %4; border-bottom: 1px solid %4; padding: 3px 6px; }
QStatusBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); color: %3;
             border-top: 1px solid %4; }
QGroupBox { border: 1px solid %4; border-radius: 4px; margin-top: 1.2em; padding-top: 4px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; color: %10; }
QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); color: %3;
              border: 1px solid %4; border-radius: 4px; padding: 4px 12px; min-height: 18px; }
QPushButton:hover { border-color: %10; }
QPushButton:pressed { background: %5; color: %6; }
QPushButton:disabled { background: %9; color: %11; }
QFrame#aPanelNet { border: 1px solid %10; border-radius: 4px; background: %9; }
QToolTip { background: %7; color: %8; border: 1px solid %4; }
QTableView, QTreeView, QListView { gridline-color: %4; selection-background-color: %5; selection-color: %6; }
QLabel#lbFX { color: %10; font-size: 15pt; font-weight: bold; }
QLabel#Path, QLabel#lbMerge { color: %10; font-weight: bold; padding: 2px 4px; }
)");
    // The first arg() fills %1–%9 in order: barTop, barBottom, barText, border, highlight,
    // highlightedText, base, text, window. %10 and %11 are then the lowest left, so the second
    // call puts the accent in %10 and the disabled text colour, as #rrggbb, in %11.
    return qss
        .arg(QLatin1String(t.barTop), QLatin1String(t.barBottom), QLatin1String(t.barText), QLatin1String(t.border),
             QLatin1String(t.highlight), QLatin1String(t.highlightedText), QLatin1String(t.base), QLatin1String(t.text),
             QLatin1String(t.window))
        .arg(QLatin1String(t.accent), disabledTextOf(QColor(t.text), QColor(t.window)).name());
}

// These are the names a [Palette] entry may use. Position i names the role at position i in
// roleOf(), so both lists must keep the same order and length.
const QStringList& paletteRoleNames() {
    static const QStringList names = {
        QStringLiteral("Window"),
        QStringLiteral("WindowText"),
        QStringLiteral("Base"),
        QStringLiteral("AlternateBase"),
        QStringLiteral("Text"),
        QStringLiteral("Button"),
        QStringLiteral("ButtonText"),
        QStringLiteral("Highlight"),
        QStringLiteral("HighlightedText"),
        QStringLiteral("ToolTipBase"),
        QStringLiteral("ToolTipText"),
        QStringLiteral("Link"),
        QStringLiteral("BrightText"),
        QStringLiteral("PlaceholderText"),
        QStringLiteral("Light"),
        QStringLiteral("Midlight"),
        QStringLiteral("Mid"),
        QStringLiteral("Dark"),
        QStringLiteral("Shadow"),
    };
    return names;
}

// The lookup ignores case and works by position: "highlight" matches index 7 and returns
// QPalette::Highlight. An unknown name returns NColorRoles, which callers treat as no role.
QPalette::ColorRole roleOf(const QString& name) {
    static const QPalette::ColorRole roles[] = {
        QPalette::Window,
        QPalette::WindowText,
        QPalette::Base,
        QPalette::AlternateBase,
        QPalette::Text,
        QPalette::Button,
        QPalette::ButtonText,
        QPalette::Highlight,
        QPalette::HighlightedText,
        QPalette::ToolTipBase,
        QPalette::ToolTipText,
        QPalette::Link,
        QPalette::BrightText,
        QPalette::PlaceholderText,
        QPalette::Light,
        QPalette::Midlight,
        QPalette::Mid,
        QPalette::Dark,
        QPalette::Shadow,
    };
    const QStringList& names = paletteRoleNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            return roles[i];
        }
    }
    return QPalette::NColorRoles;
}

// A skin file names the colours it cares about; the bevels and the disabled texts it leaves out follow them rather
// than the standard light palette, which on a dark file draws light bevels and leaves disabled controls looking
// enabled.
template <typename Roles> void deriveUnsetRoles(QPalette& p, const Roles& given) {
    // A role counts as given whenever its name appears among the file's entries, even if its
    // colour did not parse. Such a role keeps what the starting palette held.
    const auto isGiven = [&given](const char* role) {
        for (const auto& entry : given) {
            if (entry.first.compare(QLatin1String(role), Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
        return false;
    };
    // These are read after the file's colours are applied, so a file that sets only Window and
    // Button still gets bevels that match them.
    const QColor window = p.color(QPalette::Active, QPalette::Window);
    const QColor button = p.color(QPalette::Active, QPalette::Button);
    const bool dark = window.lightness() < 128;
    // Unlike paletteOf(), Mid comes from the button here: brighter on dark looks, darker on light
    // ones.
    const std::pair<const char*, std::pair<QPalette::ColorRole, QColor>> shades[] = {
        {"Light", {QPalette::Light, dark ? button.lighter(130) : QColor(Qt::white)}},
        {"Midlight", {QPalette::Midlight, button.lighter(110)}},
        {"Mid", {QPalette::Mid, dark ? button.lighter(150) : button.darker(130)}},
        {"Dark", {QPalette::Dark, button.darker(dark ? 150 : 130)}},
        {"Shadow", {QPalette::Shadow, dark ? QColor(Qt::black) : button.darker(200)}},
    };
    for (const auto& [name, shade] : shades) {
        if (!isGiven(name)) {
            p.setColor(QPalette::All, shade.first, shade.second);
        }
    }
    // Disabled texts are always recomputed from the active text and its background. This overrides
    // any the file set, because setColor(All, ...) filled the disabled group as well.
    for (const auto& [text, background] :
         {std::pair{QPalette::WindowText, QPalette::Window}, std::pair{QPalette::Text, QPalette::Base},
          std::pair{QPalette::ButtonText, QPalette::Button}}) {
        p.setColor(QPalette::Disabled, text,
                   disabledTextOf(p.color(QPalette::Active, text), p.color(QPalette::Active, background)));
    }
    p.setColor(QPalette::Disabled, QPalette::Base, window);
}

} // namespace

// The first built-in look is held as current, but nothing is installed until apply() runs.
SkinManager::SkinManager(QObject* parent) : QObject(parent) {
    m_current = builtIn(0);
}

QStringList SkinManager::builtInNames() {
    QStringList names;
    for (const Tones& t : kTones) {
        names << QString::fromLatin1(t.name);
    }
    return names;
}

// Any index outside the table, including the file-skin index, yields the first row.
Skin SkinManager::builtIn(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kTones))) {
        index = 0;
    }
    const Tones& t = kTones[index];
    Skin s;
    s.name = QString::fromLatin1(t.name);
    s.palette = paletteOf(t);
    s.styleSheet = styleSheetOf(t);
    s.lists = {QColor(t.listFill), QColor(t.listGradientEnd), QColor(t.listFont)};
    return s;
}

// Builds a skin from text without touching the file system. Palette entries start from the current
// style's standard palette, and a later entry for the same role or list key overrides an earlier
// one. Unknown names and unparsable colours are skipped. If no entry sets a known role to a valid
// colour, the palette stays unset and install() uses the style's own.
Skin SkinManager::parseSkinText(const QString& text, const QString& name) {
    Skin skin;
    skin.name = name;
    const SkinFileText parts = SkinFileReader::parse(text);
    skin.styleSheet = parts.styleSheet;
    QPalette palette = QApplication::style() ? QApplication::style()->standardPalette() : QPalette();
    bool anyPaletteRole = false;
    for (const auto& [key, value] : parts.palette) {
        const QColor colour = QColor::fromString(value);
        const QPalette::ColorRole role = roleOf(key);
        if (colour.isValid() && role != QPalette::NColorRoles) {
            palette.setColor(QPalette::All, role, colour);
            anyPaletteRole = true;
        }
    }
    if (anyPaletteRole) {
        deriveUnsetRoles(palette, parts.palette);
        skin.palette = palette;
    }
    for (const auto& [key, value] : parts.lists) {
        const QColor colour = QColor::fromString(value);
        if (!colour.isValid()) {
            continue;
        }
        if (key.compare(QLatin1String("Fill"), Qt::CaseInsensitive) == 0) {
            skin.lists.fill = colour;
        } else if (key.compare(QLatin1String("GradientEnd"), Qt::CaseInsensitive) == 0) {
            skin.lists.gradientEnd = colour;
        } else if (key.compare(QLatin1String("Font"), Qt::CaseInsensitive) == 0) {
            skin.lists.font = colour;
        }
    }
    // List colours the file leaves out follow its palette, else the classic look.
    const ListColours fallback =
        skin.palette ? ListColours{skin.palette->color(QPalette::Base), skin.palette->color(QPalette::AlternateBase),
                                   skin.palette->color(QPalette::Text)}
                     : builtIn(0).lists;
    // Example: a file whose only entry is [Palette] Base=#202020 gets that colour as list fill,
    // with gradient end and font from its derived palette. A file with only a style sheet gets the
    // first built-in's list colours.
    if (!skin.lists.fill.isValid()) {
        skin.lists.fill = fallback.fill;
    }
    if (!skin.lists.gradientEnd.isValid()) {
        skin.lists.gradientEnd = fallback.gradientEnd;
    }
    if (!skin.lists.font.isValid()) {
        skin.lists.font = fallback.font;
    }
    return skin;
}

// Every refusal returns nullopt and, when error is given, stores a reason there. The skin is named
// by completeBaseName, so "dark.theme.skn" becomes "dark.theme".
std::optional<Skin> SkinManager::loadSkinFile(const QString& path, QString* error) {
    // Checked before reading: a FIFO must not hang the window, nor a huge file stall it.
    const core::AtomicFile::ReadResult read =
        core::AtomicFile::readChecked(QFile::encodeName(path).toStdString(), kMaxFileSize);
    if (!read.ok()) {
        if (error != nullptr) {
            *error = QString::fromLatin1(core::AtomicFile::reason(read.status));
        }
        return std::nullopt;
    }
    // A skin is UTF-8 text with sections or style rules; anything else (a picture, a document chosen by mistake)
    // is refused rather than remembered as the skin.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The stateless decoder reports invalid UTF-8 through hasError() rather than keeping a partial
    // sequence for a later call.
    const QString text = decode(QByteArrayView(read.bytes.data(), static_cast<qsizetype>(read.bytes.size())));
    const auto fail = [error](const QString& why) {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    // Control characters other than newline, carriage return and tab count as binary, so a single
    // NUL refuses the file.
    if (decode.hasError() || std::any_of(text.begin(), text.end(), [](QChar c) {
            return c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QLatin1Char('\t');
        })) {
        return fail(QStringLiteral("not a text file"));
    }
    const SkinFileText parts = SkinFileReader::parse(text);
    const QString sheet = parts.styleSheet.trimmed();
    // Rule-like means non-blank, at least one '{', as many '{' as '}', and selector text before
    // the first '{'. "{ color: red }" fails and "QLabel { color: red }" passes.
    const bool rules = !sheet.isEmpty() && sheet.count(QLatin1Char('{')) > 0 &&
                       sheet.count(QLatin1Char('{')) == sheet.count(QLatin1Char('}')) &&
                       !sheet.left(sheet.indexOf(QLatin1Char('{'))).trimmed().isEmpty();
    // A file passes with a rule-like sheet, or with an empty sheet and at least one palette or
    // list entry. So "[Palette]\nWindow=#000" passes, while plain prose with no header (all sheet,
    // no braces) is refused.
    if (!rules && (!sheet.isEmpty() || (parts.palette.isEmpty() && parts.lists.isEmpty()))) {
        return fail(QStringLiteral("not a skin (no colour sections and no style rules)"));
    }
    // parseSkinText() re-parses the same text, so the sheet vetted here is the sheet that gets
    // installed.
    if (const std::optional<QString> refused = checkStyleSheetFiles(parts.styleSheet)) {
        return fail(*refused);
    }
    return parseSkinText(text, QFileInfo(path).completeBaseName());
}

// Returns the reason for the first rule the sheet breaks, or nullopt. Backslashes are refused
// outright, so each url( and @import searched for appears as plain text. A sheet starting with
// "file:" would make Qt load its rules from that file.
std::optional<QString> SkinManager::checkStyleSheetFiles(const QString& sheet) {
    if (sheet.contains(QLatin1Char('\\'))) {
        return QStringLiteral("its style sheet uses escapes (\\), which skins may not");
    }
    if (sheet.trimmed().startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        return QStringLiteral("its style sheet names a file instead of holding rules");
    }
    if (sheet.contains(QLatin1String("@import"), Qt::CaseInsensitive)) {
        return QStringLiteral("its style sheet imports another (@import), which skins may not");
    }
    static const QRegularExpression urlStart(QStringLiteral("url\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    int urls = 0;
    // Resource names also count toward kMaxUrls, because the count rises before they are skipped.
    for (auto it = urlStart.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (++urls > kMaxUrls) {
            return QStringLiteral("its style sheet names more than %1 files").arg(kMaxUrls);
        }
        // The argument: quoted, or up to the closing parenthesis.
        qsizetype pos = m.capturedEnd();
        // Scanning starts just after '(' and skips blanks. In url( "a.png" ) the matching quote
        // closes the name a.png. In url(a.png ) the name runs up to ')' and is trimmed.
        while (pos < sheet.size() && sheet.at(pos).isSpace()) {
            ++pos;
        }
        QString name;
        if (pos < sheet.size() && (sheet.at(pos) == QLatin1Char('"') || sheet.at(pos) == QLatin1Char('\''))) {
            const qsizetype close = sheet.indexOf(sheet.at(pos), pos + 1);
            if (close < 0) {
                return QStringLiteral("its style sheet has an unterminated url()");
            }
            name = sheet.mid(pos + 1, close - pos - 1);
        } else {
            const qsizetype close = sheet.indexOf(QLatin1Char(')'), pos);
            if (close < 0) {
                return QStringLiteral("its style sheet has an unterminated url()");
            }
            name = sheet.mid(pos, close - pos).trimmed();
        }
        if (name.startsWith(QLatin1String(":/")) || name.startsWith(QLatin1String("qrc:"), Qt::CaseInsensitive)) {
            continue; // built into the program
        }
        // Any other name must be a regular file of at most kMaxImageSize bytes, resolved as the
        // file system resolves it. A relative name resolves against the working directory. An
        // empty name, as in url(), is reported as one that cannot be opened.
        const core::AtomicFile::ReadStatus status =
            name.isEmpty() ? core::AtomicFile::ReadStatus::CannotOpen
                           : core::AtomicFile::check(QFile::encodeName(name).toStdString(), kMaxImageSize);
        if (status != core::AtomicFile::ReadStatus::Ok) {
            return QStringLiteral("its style sheet names \"%1\": %2")
                .arg(name, QString::fromLatin1(core::AtomicFile::reason(status)));
        }
    }
    return std::nullopt;
}

// An index below kFileSkin picks a built-in, and kFileSkin loads skinFile. Any other index, or a
// file that fails to load, returns false and leaves the index, file, current skin and installed
// look unchanged.
bool SkinManager::apply(int index, const QString& skinFile, QString* error) {
    Skin skin;
    if (index >= 0 && index < kFileSkin) {
        skin = builtIn(index);
    } else if (index == kFileSkin) {
        auto loaded = loadSkinFile(skinFile, error);
        if (!loaded) {
            return false;
        }
        skin = std::move(*loaded);
    } else {
        return false;
    }
    // State is updated before install() and the signal, so handlers of skinChanged() see the new
    // skin. The file path is kept only for the file skin.
    m_index = index;
    m_skinFile = index == kFileSkin ? skinFile : QString();
    m_current = std::move(skin);
    install(m_current);
    emit skinChanged();
    return true;
}

namespace {

// Fusion, with the frame of check boxes, radio buttons and entry fields drawn from the text colour on dark looks: its
// own frame is the window colour darkened, which vanishes on a dark base and leaves an unticked box or button, or
// the edge of a field, invisible.
class SkinStyle : public QProxyStyle {
public:
    // The proxy takes ownership of the Fusion style it wraps.
    SkinStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // Fusion draws first, and the extra outline goes over it only when the option's Base
        // lightness is below 128.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // A focused field keeps the focus frame Fusion draws.
        const bool field = element == PE_FrameLineEdit && !option->state.testFlag(State_HasFocus);
        const bool box = element == PE_IndicatorCheckBox || element == PE_IndicatorItemViewItemCheck || field;
        if ((box || element == PE_IndicatorRadioButton) && option->palette.color(QPalette::Base).lightness() < 128) {
            QColor frame = option->palette.color(QPalette::Text);
            // Enabled boxes and radio buttons get a stronger outline (alpha 170 of 255) than
            // disabled ones. Fields always get 90.
            frame.setAlpha(option->state.testFlag(State_Enabled) && !field ? 170 : 90);
            painter->save();
            painter->setPen(frame);
            painter->setBrush(Qt::NoBrush);
            if (box) {
                painter->setRenderHint(QPainter::Antialiasing, false);
                // With a 1-pixel pen and no antialiasing, the one-pixel shrink keeps the outline
                // on the rect's edge pixels.
                painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            } else {
                painter->setRenderHint(QPainter::Antialiasing, true);
                // The half-pixel inset centres the antialiased pen on the outermost pixels so the
                // circle is not clipped.
                painter->drawEllipse(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
            }
            painter->restore();
        }
    }
};

} // namespace

// Does nothing without a QApplication. The style is replaced only when it is not already a
// SkinStyle, so repeated applies keep one instance, which QApplication owns.
void SkinManager::install(const Skin& skin) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr) {
        return;
    }
    // Fusion honours palettes and style sheets the same way on every platform.
    if (dynamic_cast<SkinStyle*>(QApplication::style()) == nullptr) {
        QApplication::setStyle(new SkinStyle);
    }
    // The palette is set after the style, so a skin without a palette gets the new style's
    // standard palette. An empty style sheet clears the previous skin's rules.
    QApplication::setPalette(skin.palette ? *skin.palette : QApplication::style()->standardPalette());
    app->setStyleSheet(skin.styleSheet);
}

} // namespace orbedit::gui
