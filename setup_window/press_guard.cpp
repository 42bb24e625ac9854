#include "setup_window/press_guard.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace {

class PressGuard : public QObject {
  public:
    explicit PressGuard(QWidget *dialog)
        : QObject(dialog), interval_(QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
        opened_.start();
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const bool press = event->type() == QEvent::MouseButtonPress ||
                           event->type() == QEvent::MouseButtonDblClick;
        if (press && !opened_.hasExpired(interval_))
            return true;
        return QObject::eventFilter(watched, event);
    }

  private:
    QElapsedTimer opened_;
    qint64 interval_;
};

} // namespace

void ignore_presses_while_opening(QWidget *dialog) {
    auto *guard = new PressGuard(dialog);
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
        button->installEventFilter(guard);
}
