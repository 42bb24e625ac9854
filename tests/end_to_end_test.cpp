// The configurator's own window and code against the sensor simulator running as a separate
// program: the set-up as a user goes through it, offscreen, with short scan and join delays.
#include "configurator_fixture.h"
#include "device_link/discovery.h"
#include "setup_window/connect_dialogs.h"
#include "setup_window/connection_result.h"
#include "setup_window/main_window.h"
#include "tools/simulator_process.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const QStringList kNetworks = {"--network", "Home=s3cret",     "--network", "Café Wi-Fi=croissant",
                               "--network", "Caf\\xE9=latin-1"};
const QStringList kQuick = {"--scan-delay-ms", "300", "--join-delay-ms", "800"};

QWidget *dialog(const QString &title) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            return w;
    return nullptr;
}

QPushButton *ok_button(QWidget *dialog) {
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("OK"))
            return button;
    return nullptr;
}

QListWidgetItem *row_with(const QByteArray &name) {
    for (int row = 0; row < listbox->count(); ++row)
        if (listbox->item(row)->data(kNameBytesRole).toByteArray() == name)
            return listbox->item(row);
    return nullptr;
}

QString hex_of(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

} // namespace

class EndToEndTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<SimulatorProcess> sim;

    void start_simulator(const QStringList &options) {
        sim = std::make_unique<SimulatorProcess>(SENSOR_SIM, dir->path(), options);
        QVERIFY2(sim->start(), qPrintable(sim->output()));
    }

    // From start-up to the INFO dialog, through Scan, the row of `name`, Connect and the
    // password dialog's OK.
    void set_up(const QByteArray &name, const QString &password) {
        start_configurator(dir->path().toStdString());
        QTRY_COMPARE_WITH_TIMEOUT(txtvar.text, kFoundText.shown(), 5000);
        QVERIFY(btnScan != nullptr);

        btnScan->click();
        QCOMPARE(listbox->count(), 3);
        QListWidgetItem *row = row_with(name);
        QVERIFY(row != nullptr);
        row->setSelected(true);
        QVERIFY(btnConnect->isEnabled());

        btnConnect->click();
        QWidget *popup = dialog(kPasswordTitle.shown());
        QVERIFY(popup != nullptr);
        auto *entry = popup->findChild<QLineEdit *>();
        QVERIFY(entry != nullptr);
        QTest::keyClicks(entry, password);
        QPushButton *ok = ok_button(popup);
        QVERIFY(ok != nullptr);
        ok->click();
        QVERIFY(dialog(kResultTitle.shown()) != nullptr);
        QCOMPARE(txtvarInfo.text, kConnectingText.shown());
    }

    static QLabel *info_label() {
        QWidget *info = dialog(kResultTitle.shown());
        return info ? info->findChild<QLabel *>() : nullptr;
    }

  private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    void cleanup() {
        reset_window_state();
        sim.reset();
    }

    void aFullSetUp_data() {
        QTest::addColumn<QStringList>("misbehaviour");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("result");

        QTest::newRow("plain name")
            << QStringList{} << QByteArray("Home") << "s3cret" << kSuccessText.shown();
        QTest::newRow("UTF-8 name") << QStringList{} << QByteArray("Caf\xC3\xA9 Wi-Fi")
                                    << "croissant" << kSuccessText.shown();
        QTest::newRow("name that is not UTF-8")
            << QStringList{} << QByteArray("Caf\xE9") << "latin-1" << kSuccessText.shown();
        QTest::newRow("wrong password")
            << QStringList{} << QByteArray("Home") << "secret" << kErrorText.shown();
        QTest::newRow("noise before the list and the answer")
            << QStringList{"--list-noise", "boot v1\\x0D\\x0A", "--answer-noise", "dhcp\\x0A"}
            << QByteArray("Caf\xC3\xA9 Wi-Fi") << "croissant" << kSuccessText.shown();
    }

    void aFullSetUp() {
        QFETCH(QStringList, misbehaviour);
        QFETCH(QByteArray, name);
        QFETCH(QString, password);
        QFETCH(QString, result);
        start_simulator(kNetworks + kQuick + misbehaviour);
        set_up(name, password);
        QTRY_COMPARE_WITH_TIMEOUT(txtvarInfo.text, result, 5000);
        QVERIFY(info_label() != nullptr);
        QCOMPARE(info_label()->text(), result);

        // The frame went to the simulator with the row's bytes and the period chosen.
        const QString log = sim->output();
        QVERIFY2(log.contains("configuration frame: name \"") &&
                     log.contains("[" + hex_of(name) + "], password (hidden), period \"1 min\""),
                 qPrintable(log));
    }

    void aSensorThatNeverAnswersLeavesTheDialogConnecting() {
        start_simulator(kNetworks + kQuick + QStringList{"--no-join-answer"});
        set_up("Home", "s3cret");
        QTRY_VERIFY_WITH_TIMEOUT(sim->output().contains("leaving the frame unanswered"), 5000);
        QTest::qWait(1500);
        QCOMPARE(txtvarInfo.text, kConnectingText.shown());
        QCOMPARE(info_label()->text(), kConnectingText.shown());
    }

    void aSilentSensorLeavesTheWindowWaiting() {
        start_simulator(kNetworks + QStringList{"--silent"});
        start_configurator(dir->path().toStdString());
        // Probed at least twice, so the window did look at the simulator and keeps looking.
        QTRY_VERIFY_WITH_TIMEOUT(sim->output().count("host -> sensor  probe") >= 2, 5000);
        QVERIFY2(txtvar.text.startsWith(kWaitingText.shown()), qPrintable(txtvar.text));
        QVERIFY(btnScan == nullptr);
        QVERIFY(!listbox->isVisible());
        QVERIFY(!s.is_open());
    }
};

QTEST_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
