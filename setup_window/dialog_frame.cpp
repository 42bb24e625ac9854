#include "setup_window/dialog_frame.h"

#include "setup_window/window_state.h"

#include <QApplication>
#include <QPoint>
#include <QScreen>
#include <algorithm>

namespace {

constexpr QPoint kDialogOffset{300, 100};

// Where a dialog, frame and all, would stand out of the screen's free area (beside the main window
// on a small screen at 200 %), it is moved back just inside, so that its OK stays within reach.
QPoint on_screen(QPoint at, QSize size) {
    const QRect room = root->screen()->availableGeometry();
    at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - size.width())));
    at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - size.height())));
    return at;
}

} // namespace

QDialog *make_dialog(const QString &title) {
    auto *dialog = new QDialog(root);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAttribute(Qt::WA_QuitOnClose, false);
    dialog->setWindowTitle(title);
    dialog->resize(kDialogSize);
    dialog->move(root->mapToGlobal(QPoint(0, 0)) + kDialogOffset);
    return dialog;
}

void show_and_activate(QDialog *dialog) { show_dialog(dialog, false); }

void show_dialog(QDialog *dialog, bool quietly) {
    QWidget *active = QApplication::activeWindow();
    dialog->setAttribute(Qt::WA_ShowWithoutActivating, quietly);
    dialog->show();
    dialog->move(on_screen(dialog->pos(), dialog->frameGeometry().size()));
    if (!quietly) {
        dialog->activateWindow();
    } else if (active) {
        // The window being typed in stays in front, with the keyboard, where a window system
        // activates every window it shows.
        active->raise();
        active->activateWindow();
    }
}
