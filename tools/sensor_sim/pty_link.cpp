#include "sensor_sim/pty_link.h"

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const std::string &what) {
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

PtyLink::PtyLink(const std::string &dir, const std::string &name) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0)
        fail("posix_openpt");
    try {
        if (grantpt(master_) != 0 || unlockpt(master_) != 0)
            fail("unlock pseudo-terminal");
        const char *slave_name = ptsname(master_);
        if (!slave_name)
            fail("ptsname");
        slave_path_ = slave_name;
        // Our own slave descriptor stays open for good. While it is, the master never hangs up
        // (Linux would otherwise report POLLHUP, and EIO on every read, from the moment the
        // configurator closes the port until the next one opens it), and the raw settings stay.
        // It takes no lock, and the configurator's TIOCEXCL only stops opens that come later.
        slave_ = open(slave_name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0)
            fail("open " + slave_path_);
        termios tio{};
        if (tcgetattr(slave_, &tio) != 0)
            fail("read settings of " + slave_path_);
        cfmakeraw(&tio);
        if (tcsetattr(slave_, TCSANOW, &tio) != 0)
            fail("make " + slave_path_ + " raw");
        if (fcntl(master_, F_SETFL, O_NONBLOCK) != 0 || fcntl(master_, F_SETFD, FD_CLOEXEC) != 0)
            fail("set up pseudo-terminal");
        std::string link = dir + "/tty." + name;
        if (symlink(slave_name, link.c_str()) != 0)
            fail("link " + link);
        link_path_ = link;
    } catch (...) {
        if (slave_ >= 0)
            close(slave_);
        close(master_);
        throw;
    }
}

PtyLink::~PtyLink() {
    unlink(link_path_.c_str());
    close(slave_);
    close(master_);
}
