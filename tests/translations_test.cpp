// The program's languages: each translation complete against the texts in the sources, the
// language chosen from the system's UI languages, the texts exactly English under English, C or
// a language without a translation, and what reaches the sensor the same in every language.
#include "configurator_fixture.h"
#include "setup_window/connect_dialogs.h"
#include "setup_window/connection_result.h"
#include "setup_window/language.h"
#include "setup_window/main_window.h"
#include "setup_window/network_scan.h"
#include "setup_window/not_found.h"
#include "setup_window/not_found_report.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

namespace {

// Each text the program shows, with its English as the window has always shown it.
const std::vector<std::pair<UiText, QString>> kEnglish = {
    {kWindowTitle, "Quenlor wifi configurator"},
    {kWaitingText, "Waiting for Quenlor device connection"},
    {kFoundText, "Device Found!"},
    {kComboTitleText, "Select Data Update Period:"},
    {kScanWifiText, "Scan for Wifi Networks:"},
    {kScanText, "Scan"},
    {kConnectText, "Connect"},
    {kOtherNetworkText, "Other network..."},
    {kNetworksAccessibleName, "Wi-Fi networks"},
    {kPeriodAccessibleName, "Data update period"},
    {kPasswordTitle, "Please type your WIFI password"},
    {kShowPassword, "Show password"},
    {kPasswordAccessibleName, "Wi-Fi password"},
    {kOtherNetworkTitle, "Other network"},
    {kNetworkNamePlaceholder, "Network name"},
    {kNetworkNameAccessibleName, "Wi-Fi network name"},
    {kTryAgainText, "Try again"},
    {kCopyDetailsText, "Copy details"},
    {kNameRefusedText, "The network name holds the control byte %1, which the sensor would take "
                       "for the end of the name."},
    {kNetworkNameLengthWarning,
     "Wi-Fi network names have at most 32 bytes: the sensor will probably not find this one."},
    {kNetworkAccessibleDescription, "Wi-Fi network"},
    {kOkText, "OK"},
    {kResultTitle, "INFO"},
    {kConnectingText, "Connecting..."},
    {kSuccessText, "Success! Your Quenlor is now connected.\n"
                   "Place it in your desired location to start monitoring\n"
                   "your indoor air quality in real time!"},
    {kErrorText, "ERROR"},
    {kPasswordRefusedText, "The password holds the control byte %1, which the sensor would take "
                           "for the end of the password."},
    {kPeriodRefusedText, "The data update period holds the control byte %1, which the sensor "
                         "would take for the end of the period."},
    {kDisconnectedText, "The sensor was disconnected."},
    {kNoAnswerText, "The sensor did not answer."},
    {kRefusedAdvice, "Check the password (capital letters count) and that the network is a "
                     "2.4 GHz one within the sensor's reach."},
    {kStillAnsweringText, "The sensor is still answering the previous attempt: please wait."},
    {kPasswordLengthWarning,
     "Wi-Fi passwords have 8 to 63 bytes: the sensor will probably not join."},
    {kConnectingAdvice, "The sensor's answer can take up to a minute."},
    {kNoAnswerAdvice, "The settings may have reached it: a late answer still shows here. To try "
                      "again at once, unplug the sensor and plug it in again."},
    {kDisconnectedAdvice, "The settings may have reached it. Plug the sensor in again; once the "
                          "window has found it, scan and connect again."},
    {kNothingSentAdvice, "Nothing was sent to it. Plug the sensor in again; once the window has "
                         "found it, scan and connect again."},
    {kLateAnswerNote, "A late answer, to the settings for %1."},
    {kLateAnswerStatus, "A late answer may still come, until %1."},
    {kUnknownResultAdvice, "No answer came in time: whether the sensor took these settings is not "
                           "known. Try again, or unplug the sensor and plug it in again to start "
                           "over."},
    {kSensorBackAdvice, "The sensor is connected again: Try again sends these settings to it."},
    {kCopiedText, "Copied"},
    {kGoneSensorLine, "The sensor this dialog was opened for was disconnected: OK sends nothing."},
    {kScanningText, "Scanning for Wi-Fi networks..."},
    {kListCutText, "The list was cut short: names may be missing."},
    {kNotFoundLinkText, "Sensor not found?"},
    {kNotFoundTitle, "Sensor not found"},
    {kCheckAgainText, "Check again"},
    {kCopyText, "Copy"},
    {kSensorGoneText, "The sensor was disconnected: the window is waiting for it again. Press "
                      "Check again to look at the ports now."},
    {kCloseText, "Close"},
    {kCheckingText, "Checking the serial ports..."},
    {kBusyText, "Please wait: the window is busy with the sensor."},
    {kGoneSensorBackLine,
     "The sensor was unplugged meanwhile: OK sends nothing; Try again then sends to the one now "
     "connected."},
    {kUntouchedPasswordLine, "Left as it is, %1 is sent as the password."},
    {kPortText, "Port: %1"},
    {kHoldText, "Buttons wait for the answer; unplug the sensor to stop."},
    {kPortAdapterText, "Port: %1, %2"},
    {kEmptyNameRefusedText,
     "This network has no name: the sensor cannot be sent a network without one."},
    {kNotSentText, "The settings could not be sent."},
    {kNothingWentOutAdvice, "Nothing reached the sensor. Try again; if it fails again, unplug the "
                            "sensor and plug it in again."},
    {kPartSentAdvice, "Part of them may have reached the sensor: an answer still shows here. To "
                      "try again at once, unplug the sensor and plug it in again."},
    {kReportIntro, "What each serial port did when it was probed:"},
    {kNoPortText, "No serial port was found. Check that the sensor is plugged in, the cable (a "
                  "charge-only cable carries no data) and the connector."},
    {kAnsweredText, "The sensor answered."},
    {kSilentText, "Silent: nothing answered the probe. Another device may be on this port, or the "
                  "sensor may still be starting: wait a few seconds, then check again."},
    {kOtherAnswerText, "Another answer (the byte %1): another device is on this port, or the "
                       "sensor is still starting."},
    {kInUseText, "In use by another program: close it (a serial monitor, another copy of this "
                 "window or of quenlor-setup), then check again."},
    {kPermissionText, "Permission denied: this user may not open the port."},
    {kDialoutAdvice, "Install the quenlor-configurator package, whose rule lets the user at the "
                     "computer open USB serial adapters, or join the group dialout and log in "
                     "again."},
    {kAdministratorAdvice, "Ask the computer's administrator for the right to open it."},
    {kNotSerialText, "Not a serial port."},
    {kNotOpenedText, "Could not be opened: %1"},
    {kFailedText, "Opened, then failed during the probe: %1"},
    {kAdapterText, "Adapter: %1"},
    {kFindingsIntro, "What the system shows besides the ports:"},
    {kConverterWithoutPort, "%1 is plugged in but has no serial port: no driver took it, or "
                            "another program claimed it. Unplug it and plug it in again."},
    {kBrailleDriverTookIt, "%1 was taken by brltty, the braille display driver. Without a "
                           "braille display, remove it (sudo apt-get remove brltty), then plug "
                           "the adapter in again."},
    {kPortHeldBy, "%1 is held by %2 (process %3): close that program."},
    {kModemManagerRunning, "ModemManager probes new ports such as %1 for a few seconds: wait, "
                           "then check again. If it keeps doing it: sudo systemctl stop "
                           "ModemManager."},
    {kJoinGroupAdvice, "%1 belongs to the group %2: join it (sudo usermod -aG %2 $USER), then "
                       "log out and in again."},
    {kLogInAgainAdvice, "%1 belongs to the group %2, which this account joined after this login "
                        "began: log out and in again."},
    {kInstallRuleAdvice, "Only root may open %1: install the quenlor-configurator package, "
                         "whose rule gives USB serial adapters to the user at the computer."},
    {kReplugAdvice, "The package's rule was not applied to %1 yet: unplug the adapter and plug "
                    "it in again, at the computer."},
    {kAskAdministratorFor, "%1 belongs to another user: ask the computer's administrator for the "
                           "right to open it."},
    {kPortNotNamed, "%1 (%2) has no tty. or cu. name, the only names looked at: install the "
                    "quenlor-configurator package, or link it: sudo ln -s %1 /dev/tty.quenlor"},
    {kDriverMissing, "%1 has no driver: install the driver of the adapter's maker, then plug it "
                     "in again."},
    {kDriverFailed, "The driver of %1 failed to start (problem code %2): install the driver of "
                    "the adapter's maker again."},
    {kHeldHereText, "The sensor, connected to this window."},
    {kSensorFoundText, "The sensor was found on %1: this window is connected to it. You can "
                       "close this window."},
    {kNoListTitle, "No network list"},
    {kNoListText,
     "The sensor did not send its list of Wi-Fi networks.\nPress Scan to ask it again."},
    {kNoListOk, "OK"},
};

// One whole frame as the sensor gets it: 0x01, the name, 0x04, the password, 0x04, the period,
// 0x03. The literal is cut after each \x04 because a hex escape takes in every hex digit that
// follows: "\x04enter" would read the e as part of the escape, and "\x041 min" the 1.
const Bytes kUntouchedFrame = "\x01Home\x04"
                              "enter wifi password\x04"
                              "1 min\x03";

// Runs a Qt tool to its end, blocking for at most 60 seconds, and returns what it printed. A
// failure comes back as text too, starting with "failed: ": callers look for the tool's own
// summary in the result, don't find it there, and show the whole string as the reason.
QString run(const QString &program, const QStringList &arguments) {
    QProcess process;
    // Standard error joins standard output, so the one string holds both the summary the test
    // reads and the messages that explain a failure.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // waitForFinished is false for a program that could not be started as well as for one that ran
    // out of time, so a wrong tool path ends here too.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return "failed: " + process.readAll();
    return QString::fromUtf8(process.readAll());
}

} // namespace

// QtTest pairs each test slot with the slot of the same name plus _data and runs it once per row.
// The installed translation and the window are global to the program, so the rows share them: a
// test sets the language it needs first, and cleanup puts both back.
class TranslationsTest : public QObject {
    Q_OBJECT

    // Every language the build translates into, named by its .ts file: setup_window_fr.ts, fr.
    static void eachTranslation_data() {
        // Kept out of the private slots, so QtTest does not take it for a slot of its own; the
        // _data slots that need a row per language call it.
        QTest::addColumn<QString>("language");
        // The build passes the file names as one string, separated by commas.
        for (const QString &ts : QStringLiteral(SETUP_WINDOW_TS_FILES).split(QLatin1Char(','))) {
            // For setup_window_fr.ts the base name is setup_window_fr, and its last field between
            // underscores is fr. The language part must therefore hold no underscore itself; the
            // completeness test builds the file's name back from it.
            const QString language = QFileInfo(ts).completeBaseName().section(QLatin1Char('_'), -1);
            QTest::newRow(qPrintable(language)) << language;
        }
    }

  private slots:
    // Runs after each row, also after one that failed halfway, so neither a language nor an open
    // window reaches the next. An empty list of languages selects no translation, which brings the
    // English texts back.
    void cleanup() {
        install_translation({});
        reset_window_state();
    }

    // The .ts file brought up to date with the sources, as lupdate would, has no text left
    // unfinished or untranslated: a text added to the program without its translation fails.
    void eachTranslationIsComplete_data() { eachTranslation_data(); }
    // Works in three steps: copy the .ts file, let lupdate merge the current sources into the
    // copy, then let lrelease count what is finished in it. Each step's output is checked before
    // the next one relies on it.
    void eachTranslationIsComplete() {
        QFETCH(QString, language);
        QTemporaryDir work;
        const QDir sources(SETUP_WINDOW_DIR);
        const QString ts = work.filePath("check_" + language + ".ts");
        // lupdate rewrites the file it is given, so it gets a copy in the temporary directory and
        // the one in the source tree stays as it is.
        QVERIFY(QFile::copy(sources.filePath("setup_window_" + language + ".ts"), ts));
        QStringList files;
        // entryList gives bare names, which would be looked up in the test's working directory,
        // hence the full path. Only files directly in the directory are listed, not those in
        // subdirectories.
        for (const QString &file : sources.entryList({"*.h", "*.cpp"}, QDir::Files))
            files << sources.filePath(file);
        // With -no-obsolete the texts that have left the sources are dropped from the copy, and
        // with -locations none no line references are written.
        const QString updated = run(LUPDATE, QStringList{"-no-obsolete", "-locations", "none"} +
                                                 files + QStringList{"-ts", ts});
        // lupdate sums up with the number of new texts and of those already there. Anything but
        // zero new means that a source text is missing from the .ts file; the opening bracket
        // keeps "10 new" from passing as "0 new".
        QVERIFY2(updated.contains("(0 new"), qPrintable(updated));
        const QString released = run(LRELEASE, {ts, "-qm", work.filePath("check.qm")});
        qInfo("%s", qPrintable(released.trimmed()));
        // From a summary such as "(90 finished and 0 unfinished)" the first capture is 90 and the
        // second 0. The raw string spares doubling the backslashes.
        const auto counts =
            QRegularExpression(R"(\((\d+) finished and (\d+) unfinished\))").match(released);
        // Checked before the captures are read: without a match they are empty strings, and the
        // comparisons below would fail without showing what lrelease printed.
        QVERIFY2(counts.hasMatch(), qPrintable(released));
        QCOMPARE(counts.captured(2), QString("0"));
        // Ties the table above to the sources: a text added to the program needs a row in kEnglish
        // as well as its translations, and a text removed must leave both.
        QCOMPARE(counts.captured(1).toInt(), int(kEnglish.size()));
        // lrelease mentions untranslated texts on a line of its own, apart from the two counts,
        // when it has left some out.
        QVERIFY2(!released.contains("untranslated"), qPrintable(released));
    }

    // An empty "chosen" stands for English without a translation. The "scan" column holds the
    // words themselves, so a row also fails if the right language is reported but its texts are
    // not in use.
    void theLanguageComesFromTheUiLanguages_data() {
        QTest::addColumn<QStringList>("ui_languages");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("scan");
        QTest::newRow("French") << QStringList{"fr-FR"} << "fr"
                                << "Rechercher";
        // No translation is named fr-CA, so the region has to fall away, and French must still win
        // over the English after it.
        QTest::newRow("Canadian French, then English") << QStringList{"fr-CA", "en"} << "fr"
                                                       << "Rechercher";
        QTest::newRow("German of Austria") << QStringList{"de-AT", "de"} << "de"
                                           << "Suchen";
        QTest::newRow("Mexican Spanish") << QStringList{"es-MX"} << "es"
                                         << "Buscar";
        // A language without a translation is passed over and the next one in the list is tried.
        QTest::newRow("Italian, then German") << QStringList{"it-IT", "de-DE"} << "de"
                                              << "Suchen";
        // English ends the search although it has no translation file: unlike Italian in the row
        // above, it must not be passed over in favour of the French that follows.
        QTest::newRow("English first, then French") << QStringList{"en-GB", "fr-FR"} << ""
                                                    << "Scan";
        QTest::newRow("C") << QStringList{"C"} << ""
                           << "Scan";
        QTest::newRow("Italian alone") << QStringList{"it-IT", "it"} << ""
                                       << "Scan";
        QTest::newRow("none") << QStringList{} << ""
                              << "Scan";
    }
    void theLanguageComesFromTheUiLanguages() {
        QFETCH(QStringList, ui_languages);
        QFETCH(QString, chosen);
        QFETCH(QString, scan);
        // French is installed first so that the English rows prove something: they pass only if
        // the second call takes the earlier translation away.
        install_translation({"fr"});
        QCOMPARE(install_translation(ui_languages), chosen);
        QCOMPARE(kScanText.shown(), scan);
    }

    // Under English, C or an untranslated language every text is the English one, in the
    // windows too.
    void englishTextsAreUnchanged_data() {
        // Three ways to end up in English: no real language (C), English itself, also when a
        // translated language follows it, and a language that has no translation.
        QTest::addColumn<QStringList>("ui_languages");
        QTest::newRow("C") << QStringList{"C"};
        QTest::newRow("English") << QStringList{"en-US", "en"};
        QTest::newRow("British English, then French") << QStringList{"en-GB", "fr"};
        QTest::newRow("Italian") << QStringList{"it-IT"};
    }
    void englishTextsAreUnchanged() {
        QFETCH(QStringList, ui_languages);
        // Starts from German, so that English has to be restored and is not just what was there
        // from the beginning.
        install_translation({"de"});
        install_translation(ui_languages);
        for (const auto &[text, english] : kEnglish)
            QCOMPARE(text.shown(), english);
        QTemporaryDir dir;
        PtySensor sensor(dir, "tty.quenlor");
        QVERIFY(start_with_sensor(sensor, dir));
        // The window is compared with literals and not with shown(), so these checks hold whatever
        // the text objects return.
        QCOMPARE(root->windowTitle(), QString("Quenlor wifi configurator"));
        QCOMPARE(labelInfo->text(), QString("Device Found!"));
        QCOMPARE(labelComboTitle->text(), QString("Select Data Update Period:"));
        QCOMPARE(btnConnect->text(), QString("Connect"));
    }

    // Every text changes under a translation; the period choices and the password's initial
    // text, which go to the sensor, do not.
    void translatedWindowsKeepWhatGoesToTheSensor_data() { eachTranslation_data(); }
    void translatedWindowsKeepWhatGoesToTheSensor() {
        QFETCH(QString, language);
        // The translation goes in before the window is started, and the returned name proves that
        // this very language was taken, not a fallback.
        QCOMPARE(install_translation({language}), language);
        QTemporaryDir dir;
        PtySensor sensor(dir, "tty.quenlor");
        QVERIFY(start_with_sensor(sensor, dir));
        QCOMPARE(labelComboTitle->text(), kComboTitleText.shown());
        // The comparison before this one would also pass if shown() still gave English; only the
        // difference from the English words proves a translation.
        QVERIFY(labelComboTitle->text() != QString("Select Data Update Period:"));
        QVERIFY(btnConnect->text() != QString("Connect"));
        QStringList items;
        for (int i = 0; i < timerCombo->count(); ++i)
            items << timerCombo->itemText(i);
        QCOMPARE(items, kPeriods);
        // The list is compared with kPeriods above; the literals here catch a change to kPeriods
        // itself, whose words are sent in the frame.
        QCOMPARE(kPeriods.first(), QString("1 min"));
        QCOMPARE(kPeriods.last(), QString("1440 min"));

        // The row is added by hand instead of through a scan, so no scan request reaches the
        // sensor ahead of the frame. It carries the name's bytes under kNameBytesRole beside the
        // label.
        listbox->addItem("Home");
        listbox->item(0)->setData(kNameBytesRole, QByteArray("Home"));
        listbox->setCurrentRow(0);
        btnConnect->click();
        // Windows are found by their title, so the translated title has to be asked for.
        QWidget *dialog = visible_window(kPasswordTitle.shown());
        QVERIFY(dialog);
        QVERIFY(dialog->windowTitle() != QString("Please type your WIFI password"));
        QCOMPARE(dialog->findChild<QLineEdit *>()->text(), QString("enter wifi password"));
        // findChild returns the first button it meets, which has to be OK: the frame expected next
        // is sent by this click.
        dialog->findChild<QPushButton *>()->click();
        QCOMPARE(sensor.received(), kUntouchedFrame);
        QVERIFY(visible_window(kResultTitle.shown()) != nullptr);

        // The other network's dialog too: its texts are translated, the name goes out as typed
        // and the password's initial text as it is in English.
        sensor.send("\x06");
        // Lets the event loop run until the window has read the 0x06 and shown success. The
        // attempt must be over before the next dialog is opened, since buttons wait while an
        // answer is due.
        QTRY_COMPARE(txtvarInfo.text, kSuccessText.shown());
        QVERIFY(btnOtherNetwork->text() != QString("Other network..."));
        btnOtherNetwork->click();
        QWidget *other = visible_window(kOtherNetworkTitle.shown());
        QVERIFY(other);
        QVERIFY(other->windowTitle() != QString("Other network"));
        // Looked up by object name, because this dialog has an entry for the password too.
        auto *name = other->findChild<QLineEdit *>("network_name_txt");
        QVERIFY(name->placeholderText() != QString("Network name"));
        name->insert("Attic");
        other->findChild<QPushButton *>()->click();
        // Here the literal is also cut after \x01, as the A of Attic is a hex digit. The period is
        // still the first choice, since nothing has touched the combo box.
        QCOMPARE(sensor.received(), Bytes("\x01"
                                          "Attic\x04"
                                          "enter wifi password\x04"
                                          "1 min\x03"));
    }
};

QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
