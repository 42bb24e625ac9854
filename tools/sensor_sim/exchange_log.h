// What the simulator prints: one time-stamped line per exchange, the bytes both readable and in
// hex. A password is never printed, in either form: only that one was there.
#pragma once

#include <chrono>
#include <ostream>
#include <string>

class ExchangeLog {
  public:
    explicit ExchangeLog(std::ostream &out);

    void from_host(const std::string &what, const std::string &bytes);
    // The frame's fields apart from its password, which is masked.
    void frame_from_host(const std::string &name, const std::string &period);
    void to_host(const std::string &what, const std::string &bytes);
    void note(const std::string &text);

  private:
    void line(const std::string &text);

    std::ostream &out_;
    std::chrono::steady_clock::time_point start_;
};

// "\"text\" [74 65 78 74]": valid UTF-8 as itself, any other byte escaped, then every byte in hex.
std::string readable_and_hex(const std::string &bytes);
