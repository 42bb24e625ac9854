// The program's language: the first of the system's preferred UI languages that is English or
// has a translation built into the program (French, German, Spanish). English needs none, since
// the texts are written in English; a language without a translation is passed over.
#pragma once

#include <QString>
#include <QStringList>

// Installs the translation for the first usable entry of `ui_languages` (BCP 47 tags such as
// "fr-CA", or "C"), replacing one installed earlier. Returns its language code ("fr"), or an
// empty string when the texts stay English.
QString install_translation(const QStringList &ui_languages);
