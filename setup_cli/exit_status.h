// How a run of quenlor-setup ends, for the scripts that call it: one exit status per outcome, and
// the error that carries a status and the installer's message up to main().
#pragma once

#include <stdexcept>
#include <string>

enum ExitStatus : int {
    kDone = 0,     // the sensor joined the network, or the whole list was printed
    kRefused = 1,  // the sensor answered NAK
    kNoSensor = 2, // no port answered the probe in time, or the ports could not be listed
    kNoAnswer = 3, // the sensor did not answer the request in time, or cut its list short
    kLinkLost = 4, // the serial link failed, most often because the sensor went away
    kUsage = 64,   // the command line, or the password input, was wrong
};

// Ends the run: what() is the message for the installer, already saying what to try.
class RunError : public std::runtime_error {
  public:
    RunError(ExitStatus status, const std::string &message)
        : std::runtime_error(message), status_(status) {}
    ExitStatus status() const { return status_; }

  private:
    ExitStatus status_;
};
