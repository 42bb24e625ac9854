// A platform theme with a dark palette, for the window tests: it hands Qt its palette the way a
// desktop's theme does (GTK's with Adwaita:dark, macOS and Windows in dark mode), not as a
// palette that the program sets itself, with the colours of Qt's GTK 3 theme under Adwaita:dark.
// Loaded with QT_QPA_PLATFORMTHEME=quenlor-dark and QT_PLUGIN_PATH at its plugins/ folder.
#include "tools/adwaita_dark_palette.h"

#include <QPalette>
#include <qpa/qplatformtheme.h>
#include <qpa/qplatformthemeplugin.h>

namespace {

class DarkTheme : public QPlatformTheme {
  public:
    const QPalette *palette(Palette type) const override {
        static const QPalette dark = adwaita_dark_palette();
        return type == SystemPalette ? &dark : nullptr;
    }
};

} // namespace

class DarkThemePlugin : public QPlatformThemePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformThemeFactoryInterface_iid FILE "dark_theme.json")

  public:
    QPlatformTheme *create(const QString &, const QStringList &) override { return new DarkTheme; }
};

#include "dark_theme.moc"
