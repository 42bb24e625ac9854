// What the window tests share: the configurator started with a sensor played by the test, and
// the teardown that leaves the next test a fresh window and a closed link.
#pragma once

#include "device_link/discovery.h"
#include "pty_sensor.h"
#include "sensor_bytes.h"
#include "setup_window/main_window.h"

#include <QApplication>
#include <QTemporaryDir>
#include <thread>

// Starts the configurator on `dir`, where `sensor` answers the first probe; true once found.
inline bool start_with_sensor(PtySensor &sensor, const QTemporaryDir &dir) {
    std::thread t = answer_probe_later(sensor, sensor_bytes::kFound);
    start_configurator(dir.path().toStdString());
    t.join();
    return s.is_open();
}

// Closes the main window, its dialogs with it, and the link.
inline void close_configurator() {
    delete root;
    root = nullptr;
    try {
        s.close();
    } catch (const SerialError &) {
        // The port of a sensor that was unplugged may refuse to close; it is gone all the same.
    }
}

// The visible top-level window titled `title`, if any.
inline QWidget *visible_window(const QString &title) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            return w;
    return nullptr;
}

// For the tests whose subject is the found window itself, not discovery: a start whose probe
// answer the loaded machine delivered past the read time-out is made again, three times at most.
inline bool start_with_sensor_again(PtySensor &sensor, const QTemporaryDir &dir) {
    for (int start = 0; start < 3; ++start) {
        if (start_with_sensor(sensor, dir))
            return true;
        close_configurator();
    }
    return false;
}
