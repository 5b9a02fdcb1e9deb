/*
 * Holds the table of named looks and turns an entry into a QPalette and a short style sheet.
 * find() matches a name exactly against the table and returns a pointer into the static array, or
 * null. The public functions answer with defaults for an unknown name. applyNamedStyle() installs
 * Fusion, then the palette, then the sheet, on the application.
 */
#include "platform/ui/style.h"

#include <QApplication>
#include <QStyleFactory>

namespace platform {

namespace {

// One look. The colour fields are strings that QColor parses; dark switches the derived colours in
// paletteOf() and sheetOf().
struct NamedStyle {
    const char16_t *name;
    bool dark;
    // Window, base, alternate base, text, button, button text, highlight,
    // highlighted text, link, mid-tone (frames and disabled text), accent.
    const char *window, *base, *alternate, *text, *button, *buttonText, *highlight, *highlightedText,
        *link, *mid, *accent;
};

const NamedStyle kStyles[] = {
    {u"Aqua Light Slate", false, "#e4eaef", "#ffffff", "#eef3f6", "#1f2b35", "#d3dde5", "#1f2b35",
     "#3fa3c8", "#ffffff", "#1f7ea6", "#9aabb8", "#2b8db3"},
    {u"Turquoise Gray", true, "#3b4045", "#2c3034", "#343a3f", "#e3e6e8", "#474d53", "#e3e6e8",
     "#1fb5a3", "#ffffff", "#4fd6c6", "#6b737a", "#22c1ae"},
    {u"Lavender Classico", false, "#e7e3ef", "#fbfaff", "#f1eef7", "#2a2238", "#d8d1e7", "#2a2238",
     "#8b78c0", "#ffffff", "#6c55a8", "#a79dbd", "#7a66b3"},
    {u"Slate Classico", false, "#d6dbe1", "#f5f7f9", "#e8ecf0", "#1d242c", "#c4ccd5", "#1d242c",
     "#5b7089", "#ffffff", "#3f5a78", "#8e9aa7", "#4f6580"},
    {u"Cyan Dusk", true, "#223039", "#19242b", "#1f2c34", "#d8ecf2", "#2b3c47", "#d8ecf2",
     "#0aa0c0", "#ffffff", "#45c8e6", "#56707e", "#12b4d6"},
    {u"Amethyst Kamri", false, "#ece6f2", "#ffffff", "#f4f0f8", "#2b1f36", "#dfd3ea", "#2b1f36",
     "#9a63c8", "#ffffff", "#7b45aa", "#ad9cbd", "#8d55bd"},
};

// The comparison is exact and case-sensitive, so "aqua light slate" is not found.
const NamedStyle *find(const QString &name) {
    for (const NamedStyle &s : kStyles)
        if (name == QStringView(s.name)) return &s;
    return nullptr;
}

// Roles missing from the table are derived from the given colours, with different choices for dark
// and light looks.
QPalette paletteOf(const NamedStyle &s) {
    QPalette p;
    const QColor window(s.window), base(s.base), text(s.text), button(s.button), mid(s.mid);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(s.alternate));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, QColor(s.buttonText));
    p.setColor(QPalette::BrightText, s.dark ? QColor("#ffffff") : QColor("#b00020"));
    p.setColor(QPalette::Highlight, QColor(s.highlight));
    p.setColor(QPalette::HighlightedText, QColor(s.highlightedText));
    p.setColor(QPalette::Link, QColor(s.link));
    // For dark looks the factor 90 is below 100, so QColor::darker() actually lightens the visited
    // link.
    p.setColor(QPalette::LinkVisited, QColor(s.link).darker(s.dark ? 90 : 120));
    // The tool tip background uses the same choice as sheetOf(): the button colour for dark looks
    // and the base colour for light ones. The palette and the style sheet therefore agree.
    p.setColor(QPalette::ToolTipBase, s.dark ? button : base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, mid);
    p.setColor(QPalette::Light, s.dark ? button.lighter(130) : QColor("#ffffff"));
    p.setColor(QPalette::Midlight, button.lighter(110));
    p.setColor(QPalette::Mid, mid);
    p.setColor(QPalette::Dark, button.darker(s.dark ? 160 : 140));
    p.setColor(QPalette::Shadow, s.dark ? QColor("#0a0d10") : QColor("#5a6570"));
    // Disabled text in all three text roles uses the mid-tone, the same colour as the placeholder
    // text.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, mid);
    // A disabled input field takes the window colour, so it does not look editable.
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    p.setColor(QPalette::Disabled, QPalette::Highlight, mid);
    return p;
}

QString sheetOf(const NamedStyle &s) {
    // Only the touches a palette cannot give: the look's accent around tool
    // tips and the framed panels of the status bar. (Rules for tabs or group
    // boxes would take their drawing away from Fusion.)
    return QStringLiteral(
               "QToolTip { color: %2; background-color: %3; border: 1px solid %1; }\n"
               "QStatusBar::item { border: 1px solid %4; border-radius: 2px; }\n")
        .arg(QLatin1String(s.accent), QLatin1String(s.text), QLatin1String(s.dark ? s.button : s.base),
             QLatin1String(s.mid));
}

}  // namespace

QStringList namedStyles() {
    QStringList names;
    for (const NamedStyle &s : kStyles) names.append(QString::fromUtf16(s.name));
    return names;
}

bool isNamedStyle(const QString &name) {
    return find(name) != nullptr;
}

bool isDarkNamedStyle(const QString &name) {
    const NamedStyle *s = find(name);
    return s && s->dark;
}

QPalette namedStylePalette(const QString &name) {
    const NamedStyle *s = find(name);
    // An unknown name gives a default-constructed QPalette, not the application's current one.
    return s ? paletteOf(*s) : QPalette();
}

QString namedStyleSheet(const QString &name) {
    const NamedStyle *s = find(name);
    return s ? sheetOf(*s) : QString();
}

bool applyNamedStyle(QApplication &app, const QString &name) {
    const NamedStyle *s = find(name);
    if (!s) return false;
    // If Fusion cannot be created, the current style stays, but the palette and sheet are still
    // applied and the function returns true.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
    app.setPalette(paletteOf(*s));
    app.setStyleSheet(sheetOf(*s));
    return true;
}

}  // namespace platform
