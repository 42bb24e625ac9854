// A changeable text shown by labels: setting it redraws every label bound to it, each sized to
// its text. Labels that have gone (a closed dialog) are simply skipped.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>
#include <vector>

struct TextValue {
    QString text;
    std::vector<QPointer<QLabel>> labels;

    void bind(QLabel *label);
    void set(const QString &value);
};
