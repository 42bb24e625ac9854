// A sensor played by the test: a pseudo-terminal whose slave is linked into a temporary device
// directory under a name the program looks for, while the test reads and writes the master side.
#pragma once

#include "device_link/serial_port.h"

#include <QTemporaryDir>
#include <chrono>
#include <string>
#include <sys/types.h>
#include <thread>

class PtySensor {
  public:
    // Links the slave as `dir`/`link_name`.
    PtySensor(const QTemporaryDir &dir, const std::string &link_name);
    ~PtySensor();
    PtySensor(const PtySensor &) = delete;
    PtySensor &operator=(const PtySensor &) = delete;

    const std::string &slave_path() const { return slave_path_; }
    const std::string &link_path() const { return link_path_; }

    // What the sensor sends.
    void send(const Bytes &bytes);
    // As much of `bytes` as the line takes at once, without waiting; how much that was.
    std::size_t send_some(const Bytes &bytes);
    // Everything the program has sent so far, waiting up to `wait` for the first byte.
    Bytes received(std::chrono::milliseconds wait = std::chrono::milliseconds{200});
    // True once the program's probe has come; false when it has not come within `give_up`.
    bool await_probe(std::chrono::milliseconds give_up = std::chrono::seconds{3});
    // Answers the program's probe with `answer`, `delay` after it came; false when no probe has
    // come within `give_up`.
    bool answer_probe(char answer, std::chrono::milliseconds delay = std::chrono::milliseconds{0},
                      std::chrono::milliseconds give_up = std::chrono::seconds{3});
    // Opens the program's side as well and writes `filler` towards the sensor until the line takes
    // no more, as a port whose wire is still busy: the program's next write waits until the
    // sensor reads. The line stays so while the descriptor returned is open.
    int fill_line(char filler);
    // True while some descriptor of this process, other than the sensor's own, has the slave open.
    bool opened_by_program() const;
    // True while some descriptor of process `pid` has the slave open.
    bool opened_by(pid_t pid) const;
    // Closes the master: to the program, the device has gone away.
    void unplug();

  private:
    int master_ = -1;
    int reserved_slave_ = -1;
    std::string slave_path_;
    std::string link_path_;
};

// Counts the opens of a pseudo-terminal's program side by any process, from the moment it is
// made: the system's notice of each open and close of the device file (inotify), read as they
// come.
class OpenCounter {
  public:
    explicit OpenCounter(const std::string &slave_path);
    ~OpenCounter();
    OpenCounter(const OpenCounter &) = delete;
    OpenCounter &operator=(const OpenCounter &) = delete;

    bool watching() const { return watch_ >= 0; }
    int opens();

  private:
    int notices_ = -1;
    int watch_ = -1;
    int opens_ = 0;
};

// Opens `path` with the settings discovery gives every candidate port.
void open_link(SerialPort &port, const std::string &path);

// Descriptors open in this process.
int open_descriptor_count();

// Plays the sensor on a thread: answer_probe() there.
std::thread answer_probe_later(PtySensor &sensor, char answer,
                               std::chrono::milliseconds delay = std::chrono::milliseconds{0},
                               std::chrono::milliseconds give_up = std::chrono::seconds{3});
