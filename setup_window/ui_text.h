// A text the user reads: written once, in English, with the context that its translations are
// filed under. shown() gives it in the language that language.h installed, or in English.
#pragma once

#include <QCoreApplication>
#include <QString>

struct UiText {
    const char *context;
    const char *source;

    QString shown() const { return QCoreApplication::translate(context, source); }
};
