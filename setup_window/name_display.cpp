#include "setup_window/name_display.h"

#include "name_text/name_text.h"

QString drawn_name(const Bytes &name) { return QString::fromStdString(name_as_text(name)); }

Bytes utf8(const QString &text) { return text.toUtf8().toStdString(); }

QString exact_tooltip(const QString &text) {
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}
