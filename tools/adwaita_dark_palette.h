// The palette that Qt's GTK 3 theme hands the program under GTK_THEME=Adwaita:dark, as qtdiag
// shows it: the dark scheme that the screenshot tour pictures and the window tests run under.
#pragma once

#include <QColor>
#include <QPalette>
#include <utility>

inline QPalette adwaita_dark_palette() {
    QPalette palette;
    const std::pair<QPalette::ColorRole, const char *> roles[] = {
        {QPalette::Window, "#323232"},
        {QPalette::WindowText, "#f0f0f0"},
        {QPalette::Base, "#242424"},
        {QPalette::AlternateBase, "#2b2b2b"},
        {QPalette::Text, "#f0f0f0"},
        {QPalette::Button, "#323232"},
        {QPalette::ButtonText, "#f0f0f0"},
        {QPalette::Light, "#4b4b4b"},
        {QPalette::Midlight, "#2a2a2a"},
        {QPalette::Mid, "#262626"},
        {QPalette::Dark, "#212121"},
        {QPalette::Shadow, "#191919"},
        {QPalette::BrightText, "#4b4b4b"},
        {QPalette::Highlight, "#308cc6"},
        {QPalette::HighlightedText, "#f0f0f0"},
        {QPalette::Link, "#308cc6"},
        {QPalette::ToolTipBase, "#ffffdc"},
        {QPalette::ToolTipText, "#000000"},
        {QPalette::PlaceholderText, "#80f0f0f0"}};
    for (const auto &[role, colour] : roles)
        palette.setColor(role, QColor(QString::fromLatin1(colour)));
    return palette;
}
