/*
 * Builds fixed palettes in code, so that a test can draw with a given colour scheme whatever the
 * desktop uses. Colours are set without naming a colour group, so active, inactive and disabled
 * widgets look alike.
 */
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

namespace korvelund::test {

// The colours of qt6ct's colour scheme "darker" (qt6ct/colors/darker.conf,
// the active colours, in QPalette's order of roles).
inline QPalette qt6ctDarker() {
    // The index is the number of the role, so the order must stay: entry 10, "#222020", becomes
    // Window. Entry 17 stands at NoRole, which the loop skips, and only keeps the later ones in
    // step.
    const char* const colors[] = {"#ffffff", "#424245", "#979797", "#5e5c5b", "#302f2e", "#4a4947",
                                  "#ffffff", "#ffffff", "#ffffff", "#3d3d3d", "#222020", "#e7e4e0",
                                  "#12608a", "#f9f9f9", "#0986d3", "#a70b06", "#5c5b5a", "#ffffff",
                                  "#3f3f36", "#ffffff", "#ffffff"};
    QPalette palette;
    for (int role = 0; role < int(std::size(colors)); ++role) {
        if (role != QPalette::NoRole)
            palette.setColor(QPalette::ColorRole(role), QColor(QString::fromLatin1(colors[role])));
    }
    return palette;
}

// A high-contrast scheme: white on black, yellow for what is selected.
inline QPalette highContrastBlack() {
    // Roles not set below, such as Link and the tooltip colours, stay as the default palette has
    // them.
    QPalette palette;
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase,
                                     QPalette::Button, QPalette::Shadow})
        palette.setColor(role, Qt::black);
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText,
          QPalette::Light, QPalette::Midlight, QPalette::Dark, QPalette::Mid})
        palette.setColor(role, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(255, 255, 0));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    return palette;
}

} // namespace korvelund::test
