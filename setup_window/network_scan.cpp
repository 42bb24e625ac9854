#include "setup_window/network_scan.h"

#include "device_link/network_list.h"
#include "device_link/sensor_link.h"
#include "setup_window/name_display.h"
#include "setup_window/connection_result.h"
#include "setup_window/link_wait.h"
#include "setup_window/window_state.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QMessageBox>

namespace {

// The scan holds the window for seconds without a redraw: a wait cursor says it is busy until the
// exchange ends, whichever way it ends.
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Tells the user without holding up the window: the message stays open beside it.
void tell_no_list() {
    auto *box = new QMessageBox(QMessageBox::Information, kNoListTitle.shown(), kNoListText.shown(),
                                QMessageBox::NoButton, root);
    // Qt's own "OK" is translated only where Qt's translations are installed: this one is ours.
    box->addButton(kNoListOk.shown(), QMessageBox::AcceptRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_QuitOnClose, false);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

// A long row is cut with an ellipsis on screen; its tooltip and what screen readers read (the
// row's text, as no other accessible text is set) give the drawn text whole. The tooltip is made
// when asked for, so that a long list does not hold a second copy of every name.
class NameRow : public QListWidgetItem {
  public:
    explicit NameRow(const Bytes &name) : QListWidgetItem(drawn_name(name)) {
        setData(kNameBytesRole, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    }

    QVariant data(int role) const override {
        if (role == Qt::ToolTipRole)
            return exact_tooltip(text());
        return QListWidgetItem::data(role);
    }
};

} // namespace

void scanForWifiNetworks() {
    if (waiting_on_link() || !may_start_exchange())
        return;
    // The scan holds the window for seconds: it says so, painted before the request goes out,
    // and Scan looks as it acts meanwhile.
    const bool had_keyboard = btnScan->hasFocus();
    display_text(kScanningText.shown());
    btnScan->setEnabled(false);
    labelInfo->repaint();
    btnScan->repaint();
    std::optional<NetworkList> list;
    bool gone = false;
    {
        LinkWait held;
        WaitCursor busy;
        try {
            list = read_network_list(s, window_options.list_start_bound);
        } catch (const SerialError &e) {
            // A link that failed otherwise sent no list either.
            gone = e.device_gone();
        }
    }
    if (window_closed)
        return;
    update_controls();
    // Disabling Scan moved the keyboard on to the next control; it comes back.
    if (had_keyboard && btnScan->isEnabled())
        btnScan->setFocus();
    if (gone) {
        on_device_gone();
    } else if (!list) {
        display_text(kFoundText.shown());
        tell_no_list();
    } else {
        display_text(list->end == ListEnd::end_byte ? kFoundText.shown() : kListCutText.shown());
        listbox->clear();
        for (const Bytes &name : list->names)
            listbox->addItem(new NameRow(name));
    }
}
