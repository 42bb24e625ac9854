#include "setup_cli/join_network.h"

#include "device_link/config_frame.h"
#include "device_link/sensor_link.h"
#include "name_text/name_text.h"
#include "setup_cli/exit_status.h"
#include "setup_cli/find_sensor.h"
#include "setup_cli/frame_fields.h"
#include "setup_cli/join_all.h"
#include "setup_cli/password.h"
#include "support_details/support_details.h"
#include "wifi_rules/wifi_rules.h"

#include <iostream>

namespace {

std::string quoted(const Bytes &name) { return "\"" + name_as_text(name) + "\""; }

// With --details: what support needs to know about the attempt, once its end is known.
void print_details(const Request &request, const AttemptRecord &attempt) {
    if (!request.details)
        return;
    std::cerr << "Details for support (the password is not in them):\n"
              << attempt_details(attempt) << std::flush;
}

} // namespace

int join_network(const Request &request) {
    // Asked for before the sensor is looked for, so that the time-outs do not run while the
    // installer types.
    const Bytes password = read_password(request.password_file, request.network);
    refuse_frame_breaking_bytes(password, "The password");
    // As the window warns under its entry: sent all the same, since the user may know better.
    if (passphrase_no_network_takes(password))
        std::cerr << "Wi-Fi passwords have 8 to 63 bytes: the sensor will probably not join."
                  << std::endl;
    if (network_name_too_long(request.network))
        std::cerr << "Wi-Fi network names have at most 32 bytes: the sensor will probably not find "
                     "this one."
                  << std::endl;
    // The name and the period were checked with the command line, the password just now.
    const std::optional<Bytes> trame = build_trame(request.network, password, request.period);
    if (!trame)
        throw RunError(kUsage, "These settings cannot be carried by the sensor's frame. Nothing "
                               "was sent.");
    if (request.all)
        return join_all(request, *trame);
    find_sensor(request);
    say_other_sensors(request);
    const std::string network = quoted(request.network);
    std::cerr << "Sending the settings for " << network << " with the update period "
              << "\"" << request.period << "\"..." << std::endl;
    AttemptRecord attempt =
        attempt_on("quenlor-setup " QUENLOR_SETUP_VERSION, s.name(), request.dirs.sys);
    attempt.ssid = request.network;
    attempt.password_size = password.size();
    attempt.period = request.period;
    try {
        send_trame(s, *trame);
        attempt.sent = std::chrono::system_clock::now();
        std::cerr << "Waiting for the sensor to join the network (at most "
                  << seconds_text(request.answer_timeout) << ")..." << std::endl;
        attempt.answer = await_answer(s, request.answer_timeout);
    } catch (const SerialError &e) {
        attempt.no_answer = std::string("the link failed: ") + e.what();
        print_details(request, attempt);
        throw;
    }
    if (attempt.answer == Answer::none)
        attempt.no_answer = "no answer within " + seconds_text(request.answer_timeout);
    else
        attempt.answered = std::chrono::system_clock::now();
    switch (attempt.answer) {
    case Answer::success:
        std::cout << "Success! The sensor has joined " << network << "." << std::endl;
        print_details(request, attempt);
        return kDone;
    case Answer::failure:
        std::cout << "Not joined: the sensor could not join " << network << "." << std::endl;
        std::cerr << "Check the password (capital letters count) and that the network is a "
                     "2.4 GHz one within the sensor's reach (quenlor-setup list shows the "
                     "networks it sees), then run the command again."
                  << std::endl;
        print_details(request, attempt);
        return kRefused;
    case Answer::none:
        break;
    }
    print_details(request, attempt);
    // The answer names no frame, and a later run cannot know of this one: a late answer to this
    // frame would be taken for the answer to the next run's, unless the sensor is restarted.
    throw RunError(kNoAnswer,
                   "The sensor did not answer within " + seconds_text(request.answer_timeout) +
                       ". The settings may have reached it and it may still be joining the "
                       "network, so its answer may yet come, and a command run now could take "
                       "it for the answer to its own settings. Unplug the sensor and plug it in "
                       "again before you run the command again (with a longer --timeout if the "
                       "network is slow to join).");
}
