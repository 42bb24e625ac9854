// The Connect flow offscreen: the password dialog, the frame it sends to a pseudo-terminal
// sensor, and the "INFO" dialog that waits for the sensor's answer.
#include "configurator_fixture.h"
#include "device_link/discovery.h"
#include "setup_window/connect_dialogs.h"
#include "setup_window/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace std::chrono_literals;

namespace {

const Bytes kUntouchedFrame = "\x01Home\x04"
                              "enter wifi password\x04"
                              "1 min\x03";

QList<QWidget *> open_windows(const QString &title) {
    QList<QWidget *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            found << w;
    return found;
}

QWidget *password_dialog() {
    auto found = open_windows(kPasswordTitle);
    return found.size() == 1 ? found.first() : nullptr;
}

QPushButton *ok_button(QWidget *dialog) { return dialog->findChild<QPushButton *>(); }

QLabel *info_label(QWidget *dialog) { return dialog->findChild<QLabel *>(); }

} // namespace

class ConnectDialogsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<PtySensor> sensor;

    void select(int row) {
        listbox->setCurrentRow(row);
        QVERIFY(btnConnect->isEnabled());
    }

    // OK in the only password dialog, with `password` typed over the selected initial text.
    void confirm(const QString &password = QString()) {
        QWidget *dialog = password_dialog();
        QVERIFY(dialog);
        if (!password.isNull()) {
            // Typing goes over the initial text, which the dialog opened selected.
            dialog->findChild<QLineEdit *>()->insert(password);
        }
        ok_button(dialog)->click();
    }

  private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        sensor = std::make_unique<PtySensor>(*dir, "tty.quenlor");
        QVERIFY(start_with_sensor(*sensor, *dir));
        listbox->addItem("Home");
        listbox->item(0)->setData(kNameBytesRole, QByteArray("Home"));
        listbox->addItem("Caf\\xE9");
        listbox->item(1)->setData(kNameBytesRole, QByteArray("Caf\xE9"));
        QVERIFY(QTest::qWaitForWindowExposed(root));
    }
    void cleanup() {
        close_configurator();
        sensor.reset();
    }

    void thePasswordDialog() {
        select(1);
        btnConnect->click();
        QWidget *dialog = password_dialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->size(), QSize(380, 150));
        QCOMPARE(dialog->pos(), root->mapToGlobal(QPoint(0, 0)) + QPoint(300, 100));
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->parentWidget(), root);

        QLabel *name = dialog->findChild<QLabel *>();
        QCOMPARE(name->text(), QString("Caf\\xE9"));
        QCOMPARE(name->pos(), QPoint(10, 10));
        QCOMPARE(name->font(), font_label);

        auto *entry = dialog->findChild<QLineEdit *>();
        QCOMPARE(entry->pos(), QPoint(10, 40));
        QCOMPARE(entry->text(), QString("enter wifi password"));
        QCOMPARE(entry->selectedText(), QString("enter wifi password"));
        QCOMPARE(entry->echoMode(), QLineEdit::Password);
        auto *reveal = dialog->findChild<QCheckBox *>();
        QCOMPARE(reveal->text(), QString("Show password"));
        QVERIFY(reveal->y() > entry->y());
        reveal->click();
        QCOMPARE(entry->echoMode(), QLineEdit::Normal);
        reveal->click();
        QCOMPARE(entry->echoMode(), QLineEdit::Password);

        QPushButton *ok = ok_button(dialog);
        QCOMPARE(ok->text(), QString("OK"));
        QCOMPARE(ok->pos(), QPoint(10, 90));
        QTest::keyClick(entry, Qt::Key_Return);
        QVERIFY(sensor->received(150ms).empty());
        QCOMPARE(password_dialog(), dialog);
    }

    void theUntouchedEntrySendsItsInitialText() {
        select(0);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        QVERIFY(password_dialog() == nullptr);
        QCOMPARE(pwd, QString("enter wifi password"));
        QCOMPARE(ssid, Bytes("Home"));
    }

    void theFrameCarriesTheRowBytesThePasswordAndThePeriod() {
        select(1);
        timerCombo->setCurrentText("15 min");
        btnConnect->click();
        confirm("pässwörd");
        QCOMPARE(sensor->received(), Bytes("\x01"
                                           "Caf\xE9\x04p\xC3\xA4ssw\xC3\xB6rd\x04"
                                           "15 min\x03"));
    }

    void theResultDialogWaitsThenShowsTheAnswer_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("ACK") << QByteArray("\x06") << kSuccessText;
        QTest::newRow("NAK") << QByteArray("\x15") << QString("ERROR");
        QTest::newRow("other bytes first")
            << QByteArray("\x09\x00\x41\x03\x02\x15", 6) << QString("ERROR");
    }
    void theResultDialogWaitsThenShowsTheAnswer() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, text);
        select(0);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        auto infos = open_windows("INFO");
        QCOMPARE(infos.size(), 1);
        QWidget *info = infos.first();
        QCOMPARE(info->size(), QSize(380, 150));
        QCOMPARE(info->pos(), root->mapToGlobal(QPoint(0, 0)) + QPoint(300, 100));
        QCOMPARE(ok_button(info)->pos(), QPoint(10, 90));
        QLabel *label = info_label(info);
        QCOMPARE(label->pos(), QPoint(10, 10));
        QCOMPARE(label->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(label->text(), QString("Connecting..."));

        sensor->send(answer.chopped(1).toStdString());
        QTest::qWait(300);
        QCOMPARE(label->text(), QString("Connecting..."));
        sensor->send(answer.right(1).toStdString());
        QTRY_COMPARE(label->text(), text);
        QCOMPARE(txtvarInfo.text, text);
        ok_button(info)->click();
        QVERIFY(open_windows("INFO").isEmpty());
    }

    void anAnswerAlreadyWaitingIsShownBeforeTheFirstDraw() {
        select(0);
        btnConnect->click();
        std::thread t([this] {
            if (sensor->received(2s) == kUntouchedFrame)
                sensor->send("\x06");
        });
        confirm();
        t.join();
        QWidget *info = open_windows("INFO").value(0);
        QVERIFY(info);
        QCOMPARE(info_label(info)->text(), kSuccessText);
    }

    void closingThePasswordDialogSendsNothing() {
        select(0);
        btnConnect->click();
        password_dialog()->close();
        QTest::qWait(50);
        QVERIFY(password_dialog() == nullptr);
        QVERIFY(sensor->received(150ms).empty());
        QVERIFY(open_windows("INFO").isEmpty());
    }

    void connectWithoutASelectedRowOpensNothing() {
        select(0);
        listbox->clearSelection();
        btnConnect->click();
        QVERIFY(password_dialog() == nullptr);
        QVERIFY(sensor->received(100ms).empty());
    }

    void eachPasswordDialogSendsItsOwnNetwork() {
        select(0);
        btnConnect->click();
        QWidget *home = password_dialog();
        select(1);
        btnConnect->click();
        auto dialogs = open_windows(kPasswordTitle);
        QCOMPARE(dialogs.size(), 2);
        QWidget *cafe = dialogs.first() == home ? dialogs.last() : dialogs.first();
        QCOMPARE(cafe->findChild<QLabel *>()->text(), QString("Caf\\xE9"));

        ok_button(cafe)->click();
        QCOMPARE(sensor->received(), Bytes("\x01"
                                           "Caf\xE9\x04"
                                           "enter wifi password\x04"
                                           "1 min\x03"));
        listbox->clearSelection();
        ok_button(home)->click();
        QCOMPARE(sensor->received(), kUntouchedFrame);
    }

    void anAnswerAfterTheDialogClosedStillLands() {
        select(0);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        ok_button(open_windows("INFO").first())->click();
        QTest::qWait(150);
        sensor->send("\x06");
        QTRY_COMPARE(txtvarInfo.text, kSuccessText);

        btnConnect->click();
        confirm();
        QCOMPARE(open_windows("INFO").size(), 1);
        QCOMPARE(info_label(open_windows("INFO").first())->text(), QString("Connecting..."));
    }

    void aScanWhileWaitingDropsAnAnswerBeforeSTX() {
        select(0);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        std::thread t([this] {
            if (sensor->received(2s) == "\x06")
                sensor->send("\x06\x02net\n\x03");
        });
        btnScan->click();
        t.join();
        QCOMPARE(listbox->count(), 1);
        QCOMPARE(listbox->item(0)->text(), QString("net"));
        QTest::qWait(300);
        QCOMPARE(txtvarInfo.text, QString("Connecting..."));
    }

    void aWriteErrorOpensNoResultDialog() {
        select(0);
        btnConnect->click();
        sensor->unplug();
        confirm();
        QVERIFY(password_dialog() == nullptr);
        QVERIFY(open_windows("INFO").isEmpty());
    }

    void aPollErrorLeavesTheDialogConnecting() {
        select(0);
        btnConnect->click();
        confirm();
        QCOMPARE(sensor->received(), kUntouchedFrame);
        sensor->unplug();
        QTest::qWait(300);
        QCOMPARE(txtvarInfo.text, QString("Connecting..."));
        QCOMPARE(open_windows("INFO").size(), 1);
    }

    void closingTheMainWindowEndsTheProgramWithDialogsOpen() {
        select(0);
        btnConnect->click();
        QVERIFY(password_dialog());
        QTimer::singleShot(50, root, [] { root->close(); });
        QTimer::singleShot(3000, qApp, [] { qApp->exit(1); });
        QCOMPARE(qApp->exec(), 0);
    }
};

QTEST_MAIN(ConnectDialogsTest)
#include "connect_dialogs_test.moc"
