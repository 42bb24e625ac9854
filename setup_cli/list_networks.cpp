#include "setup_cli/list_networks.h"

#include "device_link/line_settings.h"
#include "device_link/network_list.h"
#include "device_link/sensor_link.h"
#include "name_text/name_text.h"
#include "setup_cli/exit_status.h"
#include "setup_cli/find_sensor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <iostream>

namespace {

// The names that came whole: every name of a whole list. Without the end byte, the name after the
// last LF may be cut short and is dropped, unless the name bound ended the list, which keeps whole
// names only.
std::vector<Bytes> whole_names_of(std::vector<Bytes> names, ListEnd end) {
    if (end != ListEnd::end_byte && end != ListEnd::name_bound)
        names.pop_back();
    return names;
}

std::string cut_list_message(ListEnd end, std::size_t names) {
    std::string why;
    switch (end) {
    case ListEnd::pause:
        why = "the sensor stopped sending for more than " + std::to_string(kReadTimeout.count()) +
              " ms before the end of its list";
        break;
    case ListEnd::time_bound:
        why = "the sensor was still sending it after " +
              std::to_string(kListBlockBound.count() / 1000) + " s";
        break;
    case ListEnd::size_bound:
        why = "the sensor sent " + std::to_string(kMaxBlockSize / (1024 * 1024)) +
              " MiB without ending it, far more than any real list";
        break;
    case ListEnd::name_bound:
    case ListEnd::end_byte:
        why = "the sensor sent more than " + std::to_string(kMaxNames) +
              " names, far more than any real list";
        break;
    }
    std::string kept = "No name came whole before the cut.";
    if (names == 1)
        kept = "Only the first name, which came whole, is printed; the sensor may see more.";
    if (names > 1)
        kept = "Only the first " + std::to_string(names) +
               " names, which came whole, are printed; the sensor may see more.";
    return "The list of networks was cut: " + why + ". " + kept +
           " Run the command again; if the list is cut again, unplug the sensor and plug it in "
           "again.";
}

void print_json(const std::vector<Bytes> &names) {
    QJsonArray rows;
    for (const Bytes &name : names) {
        QByteArray bytes(name.data(), static_cast<qsizetype>(name.size()));
        rows.append(QJsonObject{{"text", QString::fromStdString(name_as_text(name))},
                                {"hex", QString::fromLatin1(bytes.toHex())}});
    }
    std::cout << QJsonDocument(rows).toJson().toStdString();
}

} // namespace

int list_networks(const Request &request) {
    find_sensor(request);
    std::cerr << "Asking the sensor for the Wi-Fi networks it sees..." << std::endl;
    std::optional<NetworkList> list = read_network_list(s);
    if (!list)
        throw RunError(kNoAnswer, "The sensor did not send its list of networks within " +
                                      std::to_string(kListStartBound.count() / 1000) +
                                      " s. Run the command again; if that does not help, unplug "
                                      "the sensor and plug it in again.");
    const bool whole = list->end == ListEnd::end_byte;
    std::vector<Bytes> names = whole_names_of(std::move(list->names), list->end);
    if (request.json)
        print_json(names);
    else
        for (const Bytes &name : names)
            std::cout << name_as_text(name) << "\n";
    std::cout.flush();
    if (!whole)
        throw RunError(kNoAnswer, cut_list_message(list->end, names.size()));
    if (names.empty() && !request.json)
        std::cerr << "The sensor sees no Wi-Fi network." << std::endl;
    return kDone;
}
