#include "port_help/proc_scan.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The process number a /proc entry is named after; nothing for self, sys and the like.
std::optional<long> pid_of(const fs::path &entry) {
    const std::string name = entry.filename().string();
    long pid = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end != name.data() + name.size())
        return std::nullopt;
    return pid;
}

// The program's whole name, from the command it was started with: the kernel's own short name
// (comm) keeps only the first 15 bytes. That short name where there is no command: a kernel
// thread, a process that has ended.
std::string name_of(const fs::path &process) {
    std::ifstream command(process / "cmdline", std::ios::binary);
    std::string program;
    std::getline(command, program, '\0');
    if (!program.empty())
        return fs::path(program).filename().string();
    std::ifstream in(process / "comm");
    std::string name;
    std::getline(in, name);
    return name;
}

bool holds(const fs::path &process, const std::string &device_path) {
    std::error_code error;
    // A process may end, or hide its descriptors, at any point: each step gives up quietly.
    fs::directory_iterator fds(process / "fd", error);
    for (; !error && fds != fs::directory_iterator(); fds.increment(error)) {
        std::error_code link_error;
        if (fs::read_symlink(fds->path(), link_error) == device_path && !link_error)
            return true;
    }
    return false;
}

// Every process of the tree, by number.
template <typename Visit> void each_process(const std::string &proc_dir, Visit visit) {
    std::error_code error;
    fs::directory_iterator entries(proc_dir, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        if (auto pid = pid_of(entries->path()))
            visit(*pid, entries->path());
    }
}

} // namespace

std::vector<RunningProgram> programs_holding(const std::string &device_path,
                                             const std::string &proc_dir) {
    std::vector<RunningProgram> holders;
    each_process(proc_dir, [&](long pid, const fs::path &process) {
        if (holds(process, device_path))
            holders.push_back({pid, name_of(process)});
    });
    std::ranges::sort(holders, {}, &RunningProgram::pid);
    return holders;
}

bool program_running(const std::string &name, const std::string &proc_dir) {
    bool running = false;
    each_process(proc_dir, [&](long, const fs::path &process) {
        running = running || name_of(process) == name;
    });
    return running;
}
