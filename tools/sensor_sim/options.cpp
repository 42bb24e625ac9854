#include "sensor_sim/options.h"

#include "sensor_sim/byte_escapes.h"

#include <optional>
#include <stdexcept>

namespace {

std::chrono::milliseconds parse_delay(const std::string &option, const std::string &value) {
    std::size_t used = 0;
    long ms = -1;
    try {
        ms = std::stol(value, &used);
    } catch (const std::exception &) {
        // Not a number at all: reported below like any other bad value.
    }
    if (ms < 0 || used != value.size())
        throw std::invalid_argument(option + " needs a number of milliseconds, not \"" + value +
                                    "\"");
    return std::chrono::milliseconds{ms};
}

char parse_byte(const std::string &option, const std::string &value) {
    std::size_t used = 0;
    unsigned long byte = 256;
    try {
        byte = std::stoul(value, &used, 16);
    } catch (const std::exception &) {
        // Not hex at all: reported below like any other bad value.
    }
    if (byte > 0xFF || used != value.size())
        throw std::invalid_argument(option + " needs one byte in hex, such as 15, not \"" + value +
                                    "\"");
    return static_cast<char>(byte);
}

// Hands out the arguments one at a time; an option's value is either joined to it by '=' or the
// next argument.
class Arguments {
  public:
    Arguments(int argc, char **argv) : argc_(argc), argv_(argv) {}

    bool next(std::string &arg) {
        if (index_ >= argc_)
            return false;
        arg = argv_[index_++];
        joined_value_.reset();
        std::size_t equals = arg.find('=');
        if (arg.starts_with("--") && equals != std::string::npos) {
            joined_value_ = arg.substr(equals + 1);
            arg.resize(equals);
        }
        return true;
    }

    std::string value(const std::string &option) {
        if (joined_value_)
            return *joined_value_;
        if (index_ >= argc_)
            throw std::invalid_argument(option + " needs a value");
        return argv_[index_++];
    }

  private:
    int argc_;
    char **argv_;
    int index_ = 1;
    std::optional<std::string> joined_value_;
};

} // namespace

Options parse_options(int argc, char **argv) {
    Options options;
    Behaviour &b = options.behaviour;
    Arguments args(argc, argv);
    std::string arg;
    while (args.next(arg)) {
        if (arg == "-h" || arg == "--help")
            options.help = true;
        else if (arg == "--name")
            options.link_name = args.value(arg);
        else if (arg == "--network")
            options.networks.push_back(parse_network(args.value(arg)));
        else if (arg == "--networks") {
            for (Network &n : read_network_file(args.value(arg)))
                options.networks.push_back(std::move(n));
        } else if (arg == "--scan-delay-ms")
            b.scan_delay = parse_delay(arg, args.value(arg));
        else if (arg == "--join-delay-ms")
            b.join_delay = parse_delay(arg, args.value(arg));
        else if (arg == "--silent")
            b.silent = true;
        else if (arg == "--probe-answer")
            b.probe_answer = parse_byte(arg, args.value(arg));
        else if (arg == "--list-noise")
            b.list_noise = decode_escapes(args.value(arg));
        else if (arg == "--no-etx")
            b.send_etx = false;
        else if (arg == "--no-join-answer")
            b.answer_frames = false;
        else if (arg == "--answer-noise")
            b.answer_noise = decode_escapes(args.value(arg));
        else if (arg.starts_with("-"))
            throw std::invalid_argument("unknown option " + arg);
        else if (!options.device_dir.empty())
            throw std::invalid_argument("one directory only, not also " + arg);
        else
            options.device_dir = arg;
    }
    if (options.device_dir.empty() && !options.help)
        throw std::invalid_argument("the directory for the link is missing");
    if (options.link_name.empty() || options.link_name.find('/') != std::string::npos)
        throw std::invalid_argument("--name needs a file name without '/'");
    return options;
}

std::string usage(const std::string &program) {
    return "usage: " + program +
           " [options] DIR\n"
           "Plays a Quenlor sensor on a pseudo-terminal linked as DIR/tty.NAME.\n"
           "\n"
           "  --name NAME             link name after \"tty.\" (quenlor-sim)\n"
           "  --network NAME=PASS     a network the sensor sees, with its password\n"
           "  --networks FILE         NAME=PASS a line; blank lines and # comments skipped\n"
           "                          in both: \\xHH a raw byte, \\\\ a backslash, \\= an '='\n"
           "  --scan-delay-ms N       time a network scan takes (2000)\n"
           "  --join-delay-ms N       time joining a network takes (3000)\n"
           "misbehaving:\n"
           "  --silent                answer nothing at all\n"
           "  --probe-answer HH       answer the probe with this byte instead of 09\n"
           "  --list-noise BYTES      send these bytes before the list's STX\n"
           "  --no-etx                never end the network list\n"
           "  --no-join-answer        never answer a configuration frame\n"
           "  --answer-noise BYTES    send these bytes before ACK or NAK\n";
}
