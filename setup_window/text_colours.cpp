#include "setup_window/text_colours.h"

#include "setup_window/window_state.h"

#include <cmath>

namespace {

// Body text needs 4.5:1 (WCAG AA), "Device Found!" included on a dark window. On a light window it
// keeps `blue`, about 2.9:1 on the usual light grey, the program's own colour there.
constexpr double kTextContrast = 4.5;
constexpr int kBlendSteps = 64;

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour) {
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

QColor blend(const QColor &from, const QColor &to, double t) {
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * t),
                            static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * t),
                            static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * t))
        .toRgb();
}

} // namespace

double contrast_ratio(const QColor &a, const QColor &b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool is_dark(const QPalette &palette) {
    return palette.color(QPalette::WindowText).lightness() >
           palette.color(QPalette::Window).lightness();
}

QColor readable_on(const QColor &text, const QColor &background, double ratio) {
    const QColor end = luminance(background) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
    for (int step = 0; step < kBlendSteps; ++step) {
        QColor candidate = blend(text, end, static_cast<double>(step) / kBlendSteps);
        if (contrast_ratio(candidate, background) >= ratio)
            return candidate;
    }
    return end;
}

QColor label_colour(const QPalette &palette) {
    if (!is_dark(palette))
        return black;
    return readable_on(palette.color(QPalette::WindowText), palette.color(QPalette::Window),
                       kTextContrast);
}

QColor found_colour(const QPalette &palette) {
    if (!is_dark(palette))
        return blue;
    return readable_on(blue, palette.color(QPalette::Window), kTextContrast);
}

QColor link_colour(const QPalette &palette) {
    return readable_on(palette.color(QPalette::Link), palette.color(QPalette::Window),
                       kTextContrast);
}

void keep_selection_readable(QWidget *entry, const QPalette &scheme) {
    if (!is_dark(scheme))
        return;
    QPalette palette = entry->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight,
                         readable_on(scheme.color(group, QPalette::Highlight),
                                     scheme.color(group, QPalette::HighlightedText),
                                     kTextContrast));
    }
    entry->setPalette(palette);
}

void keep_indicator_visible(QWidget *check_box, const QPalette &scheme) {
    if (!is_dark(scheme))
        return;
    // The styles draw the box's frame from the shading roles (Windows' sunken panel) or from the
    // window colour, darkened (Fusion): on a dark window either all but vanishes. The check box
    // paints no background of its own, so these roles only set its frame, which takes a grey as
    // readable as a text; the box's inside and its check mark keep the theme's colours.
    const QColor frame = readable_on(scheme.color(QPalette::Mid), scheme.color(QPalette::Window),
                                     kTextContrast);
    QPalette palette = check_box->palette();
    for (auto role : {QPalette::Light, QPalette::Midlight, QPalette::Dark, QPalette::Shadow})
        palette.setColor(role, frame);
    palette.setColor(QPalette::Window, label_colour(scheme));
    check_box->setPalette(palette);
}
