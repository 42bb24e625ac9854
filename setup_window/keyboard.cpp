#include "setup_window/keyboard.h"

#include <QKeyEvent>
#include <functional>

namespace {

// The keys are taken as they come to the widget, not as shortcuts, which only fire in the active
// window: a window that has the keyboard without having been activated (no window manager, a
// remote session) answers them too. `handle` returns true for a key it has dealt with.
class KeyHandler : public QObject {
  public:
    KeyHandler(QWidget *widget, std::function<bool(int key)> handle)
        : QObject(widget), handle_(std::move(handle)) {
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress && handle_(static_cast<QKeyEvent *>(event)->key()))
            return true;
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<bool(int key)> handle_;
};

bool is_return(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace

void press_on_return(QAbstractButton *button) {
    new KeyHandler(button, [button](int key) {
        if (!is_return(key))
            return false;
        button->click();
        return true;
    });
}

void connect_keys_of_list(QListWidget *list, QAbstractButton *connect) {
    new KeyHandler(list, [list, connect](int key) {
        if (is_return(key)) {
            connect->click();
            return true;
        }
        if (key != Qt::Key_Down || !list->selectedItems().isEmpty() || list->count() == 0)
            return false;
        list->setCurrentRow(0);
        return true;
    });
}
