// What the window's benchmarks share: the start-up, the window started on a sensor that the
// benchmark plays on a pseudo-terminal.
#pragma once

#include "configurator_fixture.h"
#include "pty_sensor.h"

#include <QApplication>
#include <QTemporaryDir>
#include <functional>

// Starts the application and the window on a sensor in a directory of its own, runs `measure`
// with that sensor, then closes the window. The exit status: 1 when the window did not find the
// sensor, else what `measure` returned.
inline int run_on_started_window(int &argc, char *argv[],
                                 const std::function<int(PtySensor &)> &measure) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    PtySensor sensor(dir, "tty.quenlor");
    if (!start_with_sensor(sensor, dir))
        return 1;
    const int status = measure(sensor);
    reset_window_state();
    return status;
}
