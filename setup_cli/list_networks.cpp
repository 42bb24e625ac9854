#include "setup_cli/list_networks.h"

#include "device_link/discovery.h"
#include "device_link/network_list.h"
#include "name_text/name_text.h"
#include "setup_cli/exit_status.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <iostream>

namespace {

const Bytes kEndPiece(1, '\x03');

// The rows the window shows for the same list: a well-formed block splits into the names and a
// last piece that is the lone end byte, and the first such piece is dropped.
std::vector<Bytes> names_of(std::vector<Bytes> pieces) {
    auto end_piece = std::find(pieces.begin(), pieces.end(), kEndPiece);
    if (end_piece != pieces.end())
        pieces.erase(end_piece);
    return pieces;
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
    std::cerr << "Asking the sensor for the Wi-Fi networks it sees..." << std::endl;
    std::optional<std::vector<Bytes>> pieces = request_network_list(s);
    if (!pieces)
        throw RunError(kNoAnswer, "The sensor did not send its list of networks within " +
                                      std::to_string(kListStartBound.count() / 1000) +
                                      " s. Run the command again; if that does not help, unplug "
                                      "the sensor and plug it in again.");
    std::vector<Bytes> names = names_of(std::move(*pieces));
    if (request.json) {
        print_json(names);
        return kDone;
    }
    for (const Bytes &name : names)
        std::cout << name_as_text(name) << "\n";
    if (names.empty())
        std::cerr << "The sensor sees no Wi-Fi network." << std::endl;
    return kDone;
}
