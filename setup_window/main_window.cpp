#include "setup_window/main_window.h"

#include "device_link/device_hung_up.h"
#include "device_link/discovery.h"
#include "name_text/name_text.h"
#include "port_help/adapter.h"
#include "setup_window/connect_dialogs.h"
#include "setup_window/connection_result.h"
#include "setup_window/keyboard.h"
#include "setup_window/link_wait.h"
#include "setup_window/network_scan.h"
#include "setup_window/not_found.h"
#include "setup_window/period_accessible.h"
#include "setup_window/press_guard.h"
#include "setup_window/text_colours.h"
#include "setup_window/window_state.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <exception>

namespace {

// How often the window at rest asks the system whether the sensor's device is still there.
constexpr std::chrono::milliseconds kPresenceCheckDelay{500};
constexpr int kListWidthChars = 32;
constexpr int kListHeightRows = 10;
constexpr int kMinListRows = 3;
constexpr int kListTop = 150;
constexpr int kMargin = 10;
constexpr QSize kWindowSize{700, 400};
constexpr int kOtherNetworkRightMargin = 4;
// Between the status line and the period's title.
constexpr int kPortLineTop = 33;

// Qt never reports a missing family; it falls through the list of families instead, so the
// fallback is the second family, and the style hint picks a like face when none is installed.
QFont make_font(const QStringList &families, QFont::StyleHint hint, int points) {
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setPointSize(points);
    return font;
}

// Windows' message font, Segoe UI at 9 points, is the smallest text a dialog of this window
// draws: a system whose own dialog font is smaller (Wine's is about 7 px high at 100 %) would
// leave the explanations and buttons that take the program's font hard to read beside the
// window's 12-point texts. A larger font of the system is kept.
constexpr qreal kSmallestTextPoints = 9;

void keep_texts_readable() {
    QFont font = QApplication::font();
    if (QFontInfo(font).pointSizeF() >= kSmallestTextPoints)
        return;
    font.setPointSizeF(kSmallestTextPoints);
    QApplication::setFont(font);
}

void set_text_colour(QLabel *label, const QColor &colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// The labels' colours suit the window's scheme, light or dark (text_colours.h).
void colour_texts() {
    const QPalette scheme = root->palette();
    set_text_colour(labelComboTitle, label_colour(scheme));
    set_text_colour(labelScanWifi, label_colour(scheme));
    set_text_colour(labelInfo, sensor_found ? found_colour(scheme) : label_colour(scheme));
    keep_selection_readable(timerCombo->lineEdit(), scheme);
    colour_not_found_link();
}

// The user may switch between light and dark while the program runs: the window's palette then
// changes with the theme's, and the labels follow.
class RecolourOnSchemeChange : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == root && event->type() == QEvent::PaletteChange)
            colour_texts();
        return QObject::eventFilter(watched, event);
    }
};

// The user's close of the main window ends the program, also while a step waits on the link
// (link_wait.h) and before the event loop has started: nothing in the program refuses it.
class EndOnClose : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == root && event->type() == QEvent::Close)
            window_closed = true;
        return QObject::eventFilter(watched, event);
    }
};

QLabel *make_label(const QString &text) {
    auto *label = new QLabel(text, root);
    label->setFont(font_label);
    label->adjustSize();
    label->hide();
    return label;
}

void place(QWidget *widget, int x, int y) {
    widget->move(x, y);
    widget->show();
}

// Which port the window found the sensor on, and the adapter behind it where the system names
// it: with more than one serial device plugged in, the user sees which one is set up. Cut with an
// ellipsis where the window ends, whole in its tooltip.
void show_port() {
    const QString port = QString::fromStdString(name_as_text(s.name()));
    const std::optional<AdapterIdentity> adapter =
        adapter_of(s.name(), window_options.system.dirs.sys);
    const QString text = adapter ? kPortAdapterText.shown().arg(
                                       port, QString::fromStdString(adapter_description(*adapter)))
                                 : kPortText.shown().arg(port);
    const int room = root->width() - 2 * kMargin;
    labelPort->setText(QFontMetrics(labelPort->font()).elidedText(text, Qt::ElideMiddle, room));
    labelPort->setToolTip(text);
    labelPort->setAccessibleName(text);
    labelPort->adjustSize();
    place(labelPort, kMargin, kPortLineTop);
}

// 700×400 at 200 % needs 1400×800 screen pixels, more than a small laptop has. There the window
// opens as large as the screen's free area, less a title bar; everything but the list stands in
// its top 400×230, and the list gives up rows (10 at most, 3 at least) so as to end inside it. The
// user can still enlarge it.
QSize window_size() {
    const int title_bar = root->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return kWindowSize.boundedTo(root->screen()->availableGeometry().size() - QSize(0, title_bar));
}

int list_rows(int row_height, int frame) {
    const int room = root->height() - kListTop - kMargin - frame;
    return std::clamp(room / row_height, kMinListRows, kListHeightRows);
}

void create_listbox() {
    listbox = new QListWidget(root);
    listbox->setFont(font_list);
    listbox->setSelectionMode(QAbstractItemView::SingleSelection);
    listbox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listbox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listbox->setUniformItemSizes(true);
    // The list's frame turns blue while it has the keyboard, rows or none; the border and
    // padding add up to the same width either way, so that the rows do not move.
    listbox->setStyleSheet(QStringLiteral("QListWidget { outline: 0;"
                                          " border: 1px solid palette(mid); padding: 1px; }"
                                          "QListWidget:focus { border: 2px solid #0096cf;"
                                          " padding: 0px; }"
                                          "QListWidget::item { border: 1px solid transparent; }"
                                          "QListWidget::item:selected { color: #ffffff;"
                                          " background: #0096cf; border: 1px solid #0096cf; }"));
    QFontMetrics metrics(font_list);
    int frame = 2 * listbox->frameWidth();
    const int row_height = metrics.height() + 2;
    listbox->setFixedSize(kListWidthChars * metrics.horizontalAdvance(QLatin1Char('0')) + frame + 4,
                          list_rows(row_height, frame) * row_height + frame);
    listbox->setAccessibleName(kNetworksAccessibleName.shown());
    listbox->hide();
}

// Return, Enter or a double-click on a row does what Connect does.
void connect_from_the_list() {
    connect_keys_of_list(listbox, btnConnect);
    QObject::connect(listbox, &QListWidget::itemDoubleClicked, listbox,
                     [] { btnConnect->click(); });
}

void create_timer_combo() {
    timerCombo = new QComboBox(root);
    // Before anything asks for the selector's accessible interface, which is then kept.
    name_selector_for_screen_readers(timerCombo);
    timerCombo->setFont(font_list);
    timerCombo->setEditable(true);
    // What the user types is what the sensor gets: no completion rewrites it, Return adds no item.
    timerCombo->setCompleter(nullptr);
    timerCombo->setInsertPolicy(QComboBox::NoInsert);
    timerCombo->addItems(kPeriods);
    // Sized to its longest choice to the pixel, Fusion's entry would cut the last pixels of
    // "1440 min": one character more keeps every choice whole, at every scale.
    timerCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    timerCombo->setMinimumContentsLength(
        static_cast<int>(std::ranges::max(kPeriods, {}, &QString::size).size() + 1));
    timerCombo->setCurrentIndex(0);
    timerCombo->adjustSize();
    // The entry has the keyboard and is what a screen reader reads on focus: both carry the name.
    timerCombo->setAccessibleName(kPeriodAccessibleName.shown());
    timerCombo->lineEdit()->setAccessibleName(kPeriodAccessibleName.shown());
    timerCombo->hide();
}

} // namespace

bool start_configurator(const std::string &device_dir) {
    window_options.system.dirs.dev = device_dir;
    sensor_found = false;
    window_closed = false;
    on_device_gone = deviceDisconnected;
    keep_texts_readable();

    root = new QWidget;
    root->setWindowTitle(kWindowTitle.shown());
    root->resize(window_size());
    font_label = make_font({"Carlito", "Helvetica"}, QFont::SansSerif, 12);
    // Inconsolata, drawn like Consolas, keeps the 32-character list clear of the buttons on Linux,
    // where the usual monospace faces are wider.
    font_list = make_font({"Consolas", "Menlo", "Inconsolata"}, QFont::TypeWriter, 11);
    create_listbox();
    create_timer_combo();
    txtvar = TextValue{};
    txtvarInfo = TextValue{};
    forget_attempt();

    labelInfo = make_label(QString());
    txtvar.bind(labelInfo);
    labelInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(labelInfo, 10, 10);
    labelPort = new QLabel(root);
    labelPort->setTextFormat(Qt::PlainText);
    labelPort->hide();
    labelHold = new QLabel(kHoldText.shown(), root);
    labelHold->setWordWrap(true);
    // As many lines as the window's width needs: one, unless the window was narrowed.
    labelHold->resize(root->width() - 2 * kMargin,
                      labelHold->heightForWidth(root->width() - 2 * kMargin));
    labelHold->move(kMargin, kPortLineTop);
    labelHold->hide();
    labelComboTitle = make_label(kComboTitleText.shown());
    labelComboTitle->setBuddy(timerCombo);
    labelScanWifi = make_label(kScanWifiText.shown());
    labelScanWifi->setBuddy(listbox);
    QObject::connect(listbox, &QListWidget::itemSelectionChanged, onselect);
    colour_texts();
    root->installEventFilter(new RecolourOnSchemeChange(root));
    root->installEventFilter(new EndOnClose(root));

    btnScan = nullptr;
    btnConnect = new QPushButton(kConnectText.shown(), root);
    btnConnect->setFont(font_label);
    btnConnect->setEnabled(false);
    btnConnect->adjustSize();
    btnConnect->hide();
    QObject::connect(btnConnect, &QPushButton::clicked, open_password_popup);
    press_on_return(btnConnect);
    btnOtherNetwork = new QPushButton(kOtherNetworkText.shown(), root);
    btnOtherNetwork->setFont(font_label);
    btnOtherNetwork->adjustSize();
    btnOtherNetwork->hide();
    QObject::connect(btnOtherNetwork, &QPushButton::clicked, open_other_network_popup);
    press_on_return(btnOtherNetwork);
    connect_from_the_list();
    ignore_held_keys(QCoreApplication::instance());
    // Every exchange runs on this thread, so the check never comes in the middle of one.
    auto *presence_check = new QTimer(root);
    make_window_step(presence_check);
    QObject::connect(presence_check, &QTimer::timeout, root, [] {
        if (sensor_found && device_hung_up(s))
            deviceDisconnected();
    });
    presence_check->start(kPresenceCheckDelay);
    create_not_found_link();
    start_not_found_countdown();

    on_hold_change = update_controls;

    root->show();
    waitForConnection(QString());
    return !window_closed;
}

void waitForConnection(QString pt) {
    display_text(kWaitingText.shown() + pt);
    pt += QLatin1Char('.');
    if (pt == QStringLiteral("...."))
        pt.clear();
    int found = 0;
    {
        LinkWait held;
        try {
            found = scan_serial_ports(window_options.system.dirs.dev, [] { return window_closed; });
        } catch (const std::exception &) {
            // A device directory that cannot be listed now may be listable at the next step.
        }
    }
    // Once the main window is closed, the port is let go at once: a sensor held by a program
    // that is ending would be "in use" for the next one.
    if (window_closed) {
        close_sensor_link();
        return;
    }
    if (found) {
        display_text(kFoundText.shown());
        show_port();
        sensor_found = true;
        hide_not_found_link();
        colour_texts();
        deviceConnected();
        // A result dialog of an attempt on the sensor's earlier link may try its network again.
        update_controls();
    } else {
        after(kPassInterval, [pt] { waitForConnection(pt); });
    }
}

void deviceConnected() {
    place(labelComboTitle, 10, 55);
    place(timerCombo, 10, 80);
    place(labelScanWifi, 10, 120);
    place(listbox, 10, kListTop);
    // Made once: a sensor found again after an unplug finds the button there.
    if (!btnScan) {
        btnScan = new QPushButton(kScanText.shown(), root);
        btnScan->setFont(font_label);
        btnScan->adjustSize();
        QObject::connect(btnScan, &QPushButton::clicked, scanForWifiNetworks);
        press_on_return(btnScan);
    }
    place(btnScan, 290, 150);
    place(btnConnect, 290, 190);
    // In the column of Scan and Connect; in a window narrowed to a small screen, moved left just
    // enough to end inside it, which the list, ending short of the column, leaves room for.
    place(btnOtherNetwork,
          std::min(290, root->width() - kOtherNetworkRightMargin - btnOtherNetwork->width()), 230);
    // The keyboard follows the set-up from top to bottom, starting at the period.
    QWidget::setTabOrder(timerCombo, listbox);
    QWidget::setTabOrder(listbox, btnScan);
    QWidget::setTabOrder(btnScan, btnConnect);
    QWidget::setTabOrder(btnConnect, btnOtherNetwork);
    timerCombo->setFocus();
}

void deviceDisconnected() {
    if (!sensor_found)
        return;
    sensor_found = false;
    ++link_number;
    close_sensor_link();
    end_wait_for_answer_on_unplug();
    for (QWidget *control : std::initializer_list<QWidget *>{labelPort, labelHold, labelComboTitle,
                                                             timerCombo, labelScanWifi, listbox,
                                                             btnScan, btnConnect, btnOtherNetwork})
        control->hide();
    // The sensor found next may be another one, seeing other networks.
    listbox->clear();
    network_picked = false;
    // The password dialogs left open now belong to a sensor that has gone, and say so; no Try
    // again may act until a sensor is back.
    update_controls();
    tell_not_found_dialog_sensor_gone();
    colour_texts();
    start_not_found_countdown();
    waitForConnection(QString());
}

void onselect() {
    // While an answer may come Connect stays disabled; it comes back with the end of the hold.
    if (!listbox->selectedItems().isEmpty())
        network_picked = true;
    update_controls();
}
