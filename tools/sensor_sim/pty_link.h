// The sensor's end of the serial line: a raw pseudo-terminal whose slave is linked as
// <dir>/tty.<name>, where the configurator looks for serial ports. The link goes with the object.
#pragma once

#include <string>

class PtyLink {
  public:
    // Throws std::system_error when the pseudo-terminal or the link cannot be made.
    PtyLink(const std::string &dir, const std::string &name);
    ~PtyLink();
    PtyLink(const PtyLink &) = delete;
    PtyLink &operator=(const PtyLink &) = delete;

    // Non-blocking; never hangs up, whoever opens and closes the slave.
    int master() const { return master_; }
    const std::string &slave_path() const { return slave_path_; }
    const std::string &link_path() const { return link_path_; }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string slave_path_;
    std::string link_path_;
};
