#include "setup_window/link_wait.h"

#include "device_link/serial_port.h"
#include "setup_window/window_state.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QString kWindowStepName = QStringLiteral("window_step");

// A window step that came due during the hold: its timer and the timer's id then.
struct DueStep {
    QPointer<QObject> timer;
    int id;
};

// Holds back the window's own steps during the hold; the user's input goes through.
class HoldFilter : public QObject {
  public:
    std::vector<DueStep> due;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Timer || watched->objectName() != kWindowStepName)
            return false;
        // Run at the end of the hold: left to the timer, a single-shot step would come only a
        // whole interval later, and the next hold might take that turn too.
        const int id = static_cast<QTimerEvent *>(event)->timerId();
        const bool kept = std::any_of(due.begin(), due.end(), [&](const DueStep &step) {
            return step.timer == watched && step.id == id;
        });
        if (!kept)
            due.push_back({watched, id});
        return true;
    }
};

int depth = 0;
HoldFilter *filter = nullptr;
WaitTurn outer_turn = nullptr;

void desktop_turn() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The user closed the main window: the wait on the link ends now, not at its bound.
    if (window_closed)
        close_sensor_link();
}

void hold_changed() {
    if (on_hold_change)
        on_hold_change();
}

} // namespace

LinkWait::LinkWait() {
    if (depth++ > 0)
        return;
    filter = new HoldFilter;
    QCoreApplication::instance()->installEventFilter(filter);
    outer_turn = set_wait_turn(desktop_turn);
    hold_changed();
}

LinkWait::~LinkWait() {
    if (depth > 1) {
        --depth;
        return;
    }
    // A last turn while the hold still stands: a key pressed before the answer came (Escape on
    // "Connecting...") is taken as what it meant then, not after the window has changed.
    desktop_turn();
    --depth;
    set_wait_turn(outer_turn);
    QCoreApplication::instance()->removeEventFilter(filter);
    std::unique_ptr<HoldFilter> held(filter);
    filter = nullptr;
    hold_changed();
    // The steps that came due run now, once each. A timer stopped since takes its event as
    // someone else's and does nothing.
    for (const DueStep &step : held->due)
        if (step.timer)
            QCoreApplication::postEvent(step.timer, new QTimerEvent(step.id));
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
