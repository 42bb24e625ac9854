/*
 * Keeps a text and its labels in step, whichever of the two changes.
 */
#include "setup_window/text_value.h"

#include <algorithm>

void TextValue::bind(QLabel *label) {
    // Dead entries are dropped here, so reopening dialogs does not make the list grow.
    std::erase_if(labels, [](const QPointer<QLabel> &l) { return l.isNull(); });
    labels.emplace_back(label);
    label->setText(text);
    label->adjustSize();
}

void TextValue::set(const QString &value) {
    text = value;
    for (const auto &label : labels) {
        if (label.isNull())
            continue;
        label->setText(text);
        label->adjustSize();
    }
}
