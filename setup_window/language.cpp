#include "setup_window/language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace {

// Built from the .ts files beside this code, into the program's resources.
const QString kTranslationPath = QStringLiteral(":/i18n/setup_window_%1.qm");

bool is_english(const QString &tag) {
    if (tag == QLatin1String("C") || tag == QLatin1String("POSIX"))
        return true;
    return QLocale(tag).language() == QLocale::English;
}

QTranslator &translator() {
    static QTranslator instance;
    return instance;
}

} // namespace

QString install_translation(const QStringList &ui_languages) {
    QCoreApplication::removeTranslator(&translator());
    for (const QString &tag : ui_languages) {
        if (is_english(tag))
            return QString();
        const QString code = QLocale::languageToCode(QLocale(tag).language());
        if (!translator().load(kTranslationPath.arg(code)))
            continue;
        QCoreApplication::installTranslator(&translator());
        return code;
    }
    return QString();
}
