#include "setup_window/network_scan.h"

#include "device_link/discovery.h"
#include "device_link/network_list.h"
#include "setup_window/main_window.h"
#include "name_text/name_text.h"

#include <QByteArray>
#include <QMessageBox>

namespace {

const Bytes kEndPiece(1, '\x03');

// Tells the user without holding up the window: the message stays open beside it.
void tell_no_list() {
    auto *box = new QMessageBox(QMessageBox::Information, QString::fromUtf8(kNoListTitle),
                                QString::fromUtf8(kNoListText), QMessageBox::Ok, root);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_QuitOnClose, false);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

QListWidgetItem *make_row(const Bytes &name) {
    auto *item = new QListWidgetItem(QString::fromStdString(name_as_text(name)));
    item->setData(kNameBytesRole, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    return item;
}

} // namespace

void scanForWifiNetworks() {
    std::optional<std::vector<Bytes>> pieces;
    try {
        pieces = request_network_list(s);
    } catch (const SerialError &) {
        return;
    }
    if (!pieces) {
        tell_no_list();
        return;
    }
    listbox->clear();
    for (const Bytes &piece : *pieces)
        listbox->addItem(make_row(piece));
    for (int row = 0; row < listbox->count(); ++row) {
        if (listbox->item(row)->data(kNameBytesRole).toByteArray().toStdString() == kEndPiece) {
            delete listbox->takeItem(row);
            return;
        }
    }
}
