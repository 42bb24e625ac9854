// Windows programs under Wine on this Linux machine, for the link tests and benchmarks: a Wine
// prefix of the build's own in which COM1 to COM320 name fixed paths that the caller links to
// pseudo-terminals (never a serial port of the machine), and runs that are each bounded in time,
// so that a hang fails instead of blocking.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

struct WineRun {
    bool timed_out = false;
    int exit_code = -1;
    std::string output; // the program's standard output
    std::string errors; // its standard error, with Wine's own messages among its lines
    std::chrono::milliseconds took{0};
    // Wine linked COM ports anew during the run, to devices other than the mapped ones.
    bool ports_relinked = false;
};

class WineSession {
  public:
    // Makes the prefix in `work_dir` when it is missing and starts its server. Headless, unless
    // `on_display`: then window programs draw on the X display that DISPLAY names.
    explicit WineSession(const std::string &work_dir, bool on_display = false);
    // Stops this prefix's server, and only it.
    ~WineSession();
    WineSession(const WineSession &) = delete;
    WineSession &operator=(const WineSession &) = delete;

    // What COMn opens: a dangling path until map_port() links it.
    void map_port(int n, const std::string &device);
    void unmap_ports();

    // The system's list of serial ports that the next runs see, as device name and COM name; an
    // empty list leaves the key without values.
    void list_serial_ports(const std::vector<std::pair<std::string, std::string>> &ports);

    // Runs `program` with `args` while `alongside` plays its part here, which may run another
    // program; the program is killed once `bound` has passed since its start.
    WineRun run(const std::string &program, const std::vector<std::string> &args,
                std::chrono::seconds bound, const std::function<void()> &alongside = {});
    // What the next runs read on their standard input: the file `path` (at first /dev/null).
    void set_input(const std::string &path) { input_ = path; }
    // Ends every program running in this prefix, with its server; the next run starts it again.
    void stop_programs() { stop_server(); }

    // The prefix's folder on this machine.
    std::string prefix() const;

  private:
    std::string port_path(int n) const;
    bool confine_ports();
    void start_server();
    void stop_server();

    void write_serial_list();

    std::string work_dir_;
    std::string input_ = "/dev/null";
    pid_t server_ = -1;
    int runs_ = 0; // runs under way, one started alongside another
    std::vector<std::pair<std::string, std::string>> serial_list_;
};
