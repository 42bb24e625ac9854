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
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

// Plays `sensor` answering every probe, each at once, while `body` runs on this thread; what
// `body` returns. A probe answered late on a loaded machine only makes a pass that found nothing,
// and the window finds the sensor at its next pass, as it would a real one.
template <typename Body> inline bool answering_probes(PtySensor &sensor, Body body) {
    std::atomic<bool> done{false};
    std::thread answering([&sensor, &done] {
        while (!done)
            sensor.answer_probe(sensor_bytes::kFound, std::chrono::milliseconds{0},
                                std::chrono::milliseconds{100});
    });
    const bool result = body();
    done = true;
    answering.join();
    return result;
}

// Waits for the window to show that it found the sensor; true once shown.
inline bool window_shows_found() {
    return QTest::qWaitFor([] { return labelInfo->text() == kFoundText.shown(); }, 10000);
}

// Starts the configurator on `dir`, where `sensor` answers every probe until the window has
// found it; true once found. The first pass normally finds it, before the window is first drawn;
// on a loaded machine it may take the window's next device-wait step.
inline bool start_with_sensor(PtySensor &sensor, const QTemporaryDir &dir) {
    return answering_probes(sensor, [&dir] {
        start_configurator(dir.path().toStdString());
        return QTest::qWaitFor([] { return s.is_open(); }, 30000);
    });
}

// After an unplug: a new sensor plugged in under the same name in `dir`, answering every probe
// until the window shows it found; true once shown.
inline bool plug_in_again(std::unique_ptr<PtySensor> &sensor, const QTemporaryDir &dir) {
    sensor.reset();
    sensor = std::make_unique<PtySensor>(dir, "tty.quenlor");
    return answering_probes(*sensor, window_shows_found);
}

// The visible top-level window titled `title`, if any.
inline QWidget *visible_window(const QString &title) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            return w;
    return nullptr;
}
