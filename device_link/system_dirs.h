// Where the system keeps what this program reads of it: the devices on macOS and Linux, and
// Linux's sysfs and process table. Each function that reads one takes it as a parameter, the
// machine's own unless told: tests give trees of their own, and so do quenlor-setup's
// --device-dir and --sys-dir. A folder is carried as the system's own bytes, as open() takes it,
// encoded once where a front end reads it.
#pragma once

#include <string>

inline constexpr const char *kDeviceDir = "/dev";
inline constexpr const char *kSysDir = "/sys";
inline constexpr const char *kProcDir = "/proc";

// The three together, as a front end passes them down.
struct SystemDirs {
    std::string dev = kDeviceDir; // where a discovery pass lists its candidates
    std::string sys = kSysDir;    // where the adapters behind the ports are read
    std::string proc = kProcDir;  // where the programs holding a port are found

    bool operator==(const SystemDirs &) const = default;
};
