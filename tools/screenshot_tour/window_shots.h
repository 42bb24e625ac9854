// Pictures of the configurator's windows as a desktop would show them, for the screenshots: each
// window gets a plain title bar with its title (offscreen windows have no frame), and a dialog is
// drawn over the main window where it stands.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

QImage window_shot(QWidget *window);
QImage dialog_over_window(QWidget *dialog, QWidget *window);

// Throws std::runtime_error when the file cannot be written.
void save_shot(const QImage &image, const QString &dir, const QString &name);
