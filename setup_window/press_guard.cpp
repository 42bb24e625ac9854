#include "setup_window/press_guard.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleHints>

namespace {

bool is_pressing_key(const QKeyEvent *key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
           key->key() == Qt::Key_Space;
}

bool is_press(const QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::KeyPress:
        return is_pressing_key(static_cast<const QKeyEvent *>(event));
    default:
        return false;
    }
}

class OpeningGuard : public QObject {
  public:
    explicit OpeningGuard(QWidget *dialog)
        : QObject(dialog), interval_(QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
        opened_.start();
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Space typed in the password entry is part of the password, not a press.
        const bool typed = qobject_cast<QLineEdit *>(watched) != nullptr &&
                           event->type() == QEvent::KeyPress &&
                           static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
        if (!typed && is_press(event) && opened_.elapsed() < interval_)
            return true;
        return QObject::eventFilter(watched, event);
    }

  private:
    QElapsedTimer opened_;
    qint64 interval_;
};

class HeldKeyFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Held Space in an entry types spaces, as in any other program.
            const bool typing = qobject_cast<QLineEdit *>(watched) != nullptr &&
                                key->key() == Qt::Key_Space;
            if (key->isAutoRepeat() && is_pressing_key(key) && !typing)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void ignore_presses_while_opening(QWidget *dialog) {
    auto *guard = new OpeningGuard(dialog);
    // The dialog for Return and Enter, which reach its default button through it; each button
    // for the mouse and for the keys pressed on it.
    dialog->installEventFilter(guard);
    for (QWidget *child : dialog->findChildren<QWidget *>())
        child->installEventFilter(guard);
}

void ignore_held_keys(QCoreApplication *app) {
    const QString name = QStringLiteral("ignore_held_keys");
    if (app->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *filter = new HeldKeyFilter(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
}
