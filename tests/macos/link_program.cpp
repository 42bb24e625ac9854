// The link layer as a program of its own, without Qt: scripts/macos-check builds it for macOS, on
// Intel and on Apple silicon, to show that discovery, the network list and the configuration frame
// compile and link there. It is linked, not run here; on a Mac it sets up the first sensor found:
//   link_program NETWORK PASSWORD PERIOD
#include "device_link/config_frame.h"
#include "device_link/discovery.h"
#include "device_link/network_list.h"
#include "device_link/sensor_link.h"

#include <cstdio>
#include <exception>

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s NETWORK PASSWORD PERIOD\n", argv[0]);
        return 64;
    }
    try {
        if (!scan_serial_ports()) {
            std::fprintf(stderr, "No sensor found.\n");
            return 2;
        }
        auto names = request_network_list(s);
        if (!names) {
            std::fprintf(stderr, "The sensor sent no network list.\n");
            return 3;
        }
        for (const Bytes &name : *names)
            std::printf("%zu bytes: %s\n", name.size(), name.c_str());
        s.write(*build_trame(argv[1], argv[2], argv[3]));
        switch (await_answer(s, kAnswerTimeout)) {
        case Answer::success:
            std::printf("joined\n");
            return 0;
        case Answer::failure:
            std::printf("not joined\n");
            return 1;
        case Answer::none:
            std::printf("no answer in time\n");
            return 3;
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 4;
    }
    return 4;
}
