#include "setup_window/link_wait.h"

#include "device_link/serial_port.h"
#include "setup_window/window_state.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QString kWindowStepName = QStringLiteral("window_step");

bool is_user_input(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return true;
    default:
        return false;
    }
}

bool in(const QWidget *control, const QWidget *widget) {
    return control && (widget == control || control->isAncestorOf(widget));
}

// Input that would start an exchange with the sensor in the main window, or pick a network in a
// list that may have changed meanwhile: any press or key on Scan, Connect, Other network or the
// list.
bool starts_an_exchange(const QWidget *widget) {
    return in(btnScan, widget) || in(btnConnect, widget) || in(btnOtherNetwork, widget) ||
           in(listbox, widget);
}

struct KeptInput {
    QPointer<QWidget> to;
    std::unique_ptr<QEvent> event;
};

// A window step that came due during the hold: its timer and the timer's id then.
struct DueStep {
    QPointer<QObject> timer;
    int id;
};

class HoldFilter : public QObject {
  public:
    std::vector<KeptInput> input;
    std::vector<QPointer<QWidget>> closed;
    std::vector<QPointer<QObject>> deleted;
    std::vector<DueStep> due;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Timer) {
            if (watched->objectName() != kWindowStepName)
                return false;
            // Kept for the end of the hold: left to the timer, a single-shot step would come
            // only a whole interval later, and the next hold might take that turn too.
            const int id = static_cast<QTimerEvent *>(event)->timerId();
            const bool kept = std::any_of(due.begin(), due.end(), [&](const DueStep &step) {
                return step.timer == watched && step.id == id;
            });
            if (!kept)
                due.push_back({watched, id});
            return true;
        }
        // A dialog closed by the handler that waits is still in use by it: it goes once the
        // handler is over, as it would without the turns.
        if (event->type() == QEvent::DeferredDelete) {
            deleted.push_back(watched);
            return true;
        }
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (is_user_input(event->type())) {
            input.push_back({widget, std::unique_ptr<QEvent>(event->clone())});
            return true;
        }
        // The user's close, from the window manager; the program's own closes go through.
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            closed.push_back(widget);
            return true;
        }
        return false;
    }
};

int depth = 0;
HoldFilter *filter = nullptr;
WaitTurn outer_turn = nullptr;

void desktop_turn() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

// What the user did during the hold, given back in order; a press dropped drops its release.
void give_back(HoldFilter &held) {
    for (KeptInput &kept : held.input) {
        if (!kept.to || starts_an_exchange(kept.to))
            continue;
        QCoreApplication::postEvent(kept.to, kept.event.release());
    }
    // A button pressed before the hold and released during it is left up, not clicked.
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        for (QAbstractButton *button : {static_cast<QAbstractButton *>(btnScan),
                                        static_cast<QAbstractButton *>(btnConnect),
                                        static_cast<QAbstractButton *>(btnOtherNetwork)})
            if (button && button->isDown())
                button->setDown(false);
    for (const QPointer<QWidget> &window : held.closed)
        if (window)
            window->close();
    // The steps that came due run now, once each. A timer stopped since takes its event as
    // someone else's and does nothing.
    for (const DueStep &step : held.due)
        if (step.timer)
            QCoreApplication::postEvent(step.timer, new QTimerEvent(step.id));
    for (const QPointer<QObject> &object : held.deleted)
        if (object)
            object->deleteLater();
}

} // namespace

LinkWait::LinkWait() {
    if (depth++ > 0)
        return;
    filter = new HoldFilter;
    QCoreApplication::instance()->installEventFilter(filter);
    outer_turn = set_wait_turn(desktop_turn);
}

LinkWait::~LinkWait() {
    if (--depth > 0)
        return;
    // What came since the link's last turn is kept as well.
    desktop_turn();
    set_wait_turn(outer_turn);
    QCoreApplication::instance()->removeEventFilter(filter);
    std::unique_ptr<HoldFilter> held(filter);
    filter = nullptr;
    give_back(*held);
}

bool waiting_on_link() { return depth > 0; }

void make_window_step(QTimer *timer) { timer->setObjectName(kWindowStepName); }

void after(std::chrono::milliseconds delay, std::function<void()> step) {
    auto *timer = new QTimer(root);
    make_window_step(timer);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
        // The step may outlast its timer.
        const std::function<void()> run = step;
        timer->deleteLater();
        run();
    });
    timer->start(delay);
}
