// What the window tests share: the configurator started with a sensor played by the test. A test
// ends with reset_window_state(), which leaves the next one no window, a closed link and the
// options as the program has them.
#pragma once

#include "device_link/discovery.h"
#include "pty_sensor.h"
#include "sensor_bytes.h"
#include "setup_window/main_window.h"
#include "setup_window/window_state.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

// Starts the configurator on `dir`, where `sensor` answers every probe until the window has
// found it; true once found. The first pass normally finds it, before the window is first drawn.
// On a loaded machine the answer can miss that pass's read time-out: the window then probes
// again at its next device-wait step, as it would for a real sensor, and this waits for that.
inline bool start_with_sensor(PtySensor &sensor, const QTemporaryDir &dir) {
    std::atomic<bool> found{false};
    std::thread t([&sensor, &found] {
        while (!found)
            sensor.answer_probe(sensor_bytes::kFound, std::chrono::milliseconds{0},
                                std::chrono::milliseconds{100});
    });
    start_configurator(dir.path().toStdString());
    QDeadlineTimer bound(30000);
    while (!s.is_open() && !bound.hasExpired())
        QTest::qWait(20);
    found = true;
    t.join();
    return s.is_open();
}

// After an unplug: a new sensor plugged in under the same name in `dir`, answering every probe
// until the window shows it found (a probe answered late on a loaded machine is only a pass that
// found nothing); true once shown.
inline bool plug_in_again(std::unique_ptr<PtySensor> &sensor, const QTemporaryDir &dir) {
    sensor.reset();
    sensor = std::make_unique<PtySensor>(dir, "tty.quenlor");
    std::atomic<bool> found{false};
    std::thread answering([&sensor, &found] {
        while (!found)
            sensor->answer_probe(sensor_bytes::kFound, std::chrono::milliseconds{0},
                                 std::chrono::milliseconds{100});
    });
    const bool shown =
        QTest::qWaitFor([] { return labelInfo->text() == kFoundText.shown(); }, 10000);
    found = true;
    answering.join();
    return shown;
}

// The visible top-level window titled `title`, if any.
inline QWidget *visible_window(const QString &title) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            return w;
    return nullptr;
}
