#include "screenshot_tour/window_shots.h"

#include <QDir>
#include <QPainter>
#include <stdexcept>

namespace {

constexpr int kTitleBarHeight = 28;
constexpr int kShadow = 4;
const QColor kTitleBar(0xe6, 0xe6, 0xe6);
const QColor kFrame(0x9a, 0x9a, 0x9a);
const QColor kShadowColour(0, 0, 0, 60);

} // namespace

QImage window_shot(QWidget *window) {
    QPixmap content = window->grab();
    QImage image(content.width() + 2, content.height() + kTitleBarHeight + 2,
                 QImage::Format_ARGB32);
    image.fill(kFrame);
    QPainter painter(&image);
    painter.fillRect(1, 1, content.width(), kTitleBarHeight, kTitleBar);
    QFont font = window->font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(1, 1, content.width(), kTitleBarHeight), Qt::AlignCenter,
                     window->windowTitle());
    painter.drawPixmap(1, kTitleBarHeight + 1, content);
    return image;
}

QImage dialog_over_window(QWidget *dialog, QWidget *window) {
    QImage image = window_shot(window);
    QImage over = window_shot(dialog);
    // Both shots gain the same title bar, so the offset between the windows is kept as it is.
    QPoint at = dialog->geometry().topLeft() - window->geometry().topLeft();
    QRect needed =
        QRect(QPoint(0, 0), image.size()).united(QRect(at, over.size() + QSize(kShadow, kShadow)));
    QImage canvas(needed.size(), QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawImage(-needed.topLeft(), image);
    painter.fillRect(QRect(at - needed.topLeft() + QPoint(kShadow, kShadow), over.size()),
                     kShadowColour);
    painter.drawImage(at - needed.topLeft(), over);
    return canvas;
}

void save_shot(const QImage &image, const QString &dir, const QString &name) {
    QString path = QDir(dir).filePath(name);
    if (!image.save(path, "PNG"))
        throw std::runtime_error("cannot write " + path.toStdString());
}
