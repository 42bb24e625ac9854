// No text cut and no widget over another, in the main window and both dialogs, in each language,
// at the scale factor the test runs at (QT_SCALE_FACTOR 1, 1.25, 1.5 or 2): each text against its
// widget, the widgets against each other and against their window. On a screen with less room
// than 700×400 (at 2×, on the offscreen platform's 800×600) the window takes what room there is
// and everything stays inside it.
#include "configurator_fixture.h"
#include "setup_window/connect_dialogs.h"
#include "setup_window/connection_result.h"
#include "setup_window/language.h"
#include "setup_window/main_window.h"
#include "setup_window/network_scan.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTime>
#include <QtTest>
#include <memory>
#include <unistd.h>

namespace {

// The longest name the sensor sends (32 bytes), in the widest letter.
const QByteArray kLongestName(32, 'W');

QString where(const QWidget *w) {
    return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
        .arg(w->metaObject()->className(), qobject_cast<const QLabel *>(w)
                                               ? qobject_cast<const QLabel *>(w)->text()
                                           : qobject_cast<const QAbstractButton *>(w)
                                               ? qobject_cast<const QAbstractButton *>(w)->text()
                                               : QString())
        .arg(w->x())
        .arg(w->y())
        .arg(w->width())
        .arg(w->height());
}

// The widgets the program placed in `window`, as the user sees them.
QList<QWidget *> placed_in(QWidget *window) {
    QList<QWidget *> placed;
    for (QWidget *w : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            placed << w;
    return placed;
}

// Every placed widget inside its window and clear of the others.
// The least gap between the status line and the period's label under it.
constexpr int kClearance = 3;

void verify_apart_and_inside(QWidget *window) {
    const QList<QWidget *> placed = placed_in(window);
    QVERIFY(!placed.isEmpty());
    for (int i = 0; i < placed.size(); ++i) {
        QVERIFY2(window->rect().contains(placed[i]->geometry()),
                 qPrintable(where(placed[i]) + " leaves its window"));
        for (int j = i + 1; j < placed.size(); ++j)
            QVERIFY2(!placed[i]->geometry().intersects(placed[j]->geometry()),
                     qPrintable(where(placed[i]) + " overlaps " + where(placed[j])));
    }
}

// A label holds its whole text, every line of it (the widest line gives the width, however the
// lines are aligned).
void verify_label_holds_text(QLabel *label) {
    const QSize text =
        QFontMetrics(label->font())
            .boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::AlignTop, label->text())
            .size();
    // Qt sizes a label to its text's width rounded to the pixel, centred lines included: a
    // pixel less than the text's own rounding is no cut.
    QVERIFY2(
        text.width() <= label->contentsRect().width() + 1 &&
            text.height() <= label->contentsRect().height(),
        qPrintable(
            where(label) +
            QStringLiteral(" is cut: its text needs %1x%2").arg(text.width()).arg(text.height())));
}

// A label that wraps its text at its width holds every line of it, and ends inside its window.
void verify_wrapped_label_holds_text(QLabel *label) {
    const QRect room = label->contentsRect();
    const QRect text =
        QFontMetrics(label->font())
            .boundingRect(QRect(0, 0, room.width(), 4000),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label->text());
    QVERIFY2(text.height() <= room.height() &&
                 label->mapTo(label->window(), QPoint(0, text.height())).y() <=
                     label->window()->height(),
             qPrintable(where(label) +
                        QStringLiteral(" is cut: its %1 lines need %2 pixels")
                            .arg(text.height() / QFontMetrics(label->font()).lineSpacing())
                            .arg(text.height())));
}

// A button or check box is at least as large as its text and frame need.
void verify_button_holds_text(QAbstractButton *button) {
    const QSize needed = button->sizeHint();
    QVERIFY2(needed.width() <= button->width() && needed.height() <= button->height(),
             qPrintable(where(button) + " needs " + QString::number(needed.width()) + "x" +
                        QString::number(needed.height())));
}

// An entry shows `text` whole, inside its frame and margins.
void verify_entry_holds(QLineEdit *entry, const QString &text) {
    const int frame =
        entry->hasFrame() ? entry->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QMargins margins = entry->textMargins();
    const int room = entry->width() - 2 * frame - margins.left() - margins.right() - 4;
    QVERIFY2(QFontMetrics(entry->font()).horizontalAdvance(text) <= room,
             qPrintable(QStringLiteral("\"%1\" is cut in its entry: %2 in %3")
                            .arg(text)
                            .arg(QFontMetrics(entry->font()).horizontalAdvance(text))
                            .arg(room)));
    QVERIFY2(QFontMetrics(entry->font()).height() <= entry->height() - 2 * frame,
             qPrintable(QStringLiteral("\"%1\" is cut in height").arg(text)));
}

// A dialog stands inside the screen's free area, where its OK can be reached.
void verify_on_screen(QWidget *dialog) {
    const QRect room = dialog->screen()->availableGeometry();
    QVERIFY2(room.contains(dialog->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4 outside %5,%6 %7x%8")
                            .arg(dialog->frameGeometry().x())
                            .arg(dialog->frameGeometry().y())
                            .arg(dialog->frameGeometry().width())
                            .arg(dialog->frameGeometry().height())
                            .arg(room.x())
                            .arg(room.y())
                            .arg(room.width())
                            .arg(room.height())));
}

} // namespace

class TextFitTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<PtySensor> sensor;

    bool start_found() {
        dir = std::make_unique<QTemporaryDir>();
        sensor = std::make_unique<PtySensor>(*dir, "tty.quenlor");
        if (!start_with_sensor(*sensor, *dir))
            return false;
        for (const QByteArray &name : {QByteArray("Home"), kLongestName}) {
            listbox->addItem(QString::fromLatin1(name));
            listbox->item(listbox->count() - 1)->setData(kNameBytesRole, name);
        }
        listbox->setCurrentRow(1);
        return QTest::qWaitForWindowExposed(root);
    }

    static void eachLanguage_data() {
        QTest::addColumn<QString>("language");
        for (const char *language : {"en", "fr", "de", "es"})
            QTest::newRow(language) << QString(language);
    }

  private slots:
    void cleanup() {
        reset_window_state();
        sensor.reset();
        install_translation({});
    }

    void theWindowTakesTheRoomThereIs() {
        QVERIFY(start_found());
        const int title_bar = root->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const QSize room = root->screen()->availableGeometry().size() - QSize(0, title_bar);
        qInfo("scale %s, screen %dx%d, window %dx%d, list %d px high",
              qPrintable(qEnvironmentVariable("QT_SCALE_FACTOR", "1")), room.width(), room.height(),
              root->width(), root->height(), listbox->height());
        if (room.width() >= 700 && room.height() >= 400) {
            QCOMPARE(root->size(), QSize(700, 400));
            return;
        }
        QVERIFY(root->width() <= room.width() && root->height() <= room.height());
        QVERIFY(root->rect().contains(listbox->geometry()));
        QVERIFY(root->rect().contains(btnConnect->geometry()));
        QVERIFY(root->rect().contains(btnOtherNetwork->geometry()));
        const int row = listbox->visualItemRect(listbox->item(0)).height();
        QVERIFY(listbox->height() >= 3 * row);
    }

    void theMainWindow_data() { eachLanguage_data(); }
    void theMainWindow() {
        QFETCH(QString, language);
        install_translation({language});
        QVERIFY(start_found());
        for (QLabel *label : {labelInfo, labelComboTitle, labelScanWifi})
            verify_label_holds_text(label);
        // The status texts of waiting (with its three dots), scanning, a cut list and a late
        // answer still awaited, each clear of the period's label under it.
        const QString late_until = QLocale().toString(QTime(23, 59, 59), QLocale::ShortFormat);
        for (const QString &status :
             {kWaitingText.shown() + "...", kScanningText.shown(), kListCutText.shown(),
              kLateAnswerStatus.shown().arg(late_until)}) {
            display_text(status);
            verify_label_holds_text(labelInfo);
            verify_apart_and_inside(root);
            QVERIFY2(labelInfo->geometry().bottom() + kClearance < labelComboTitle->y(),
                     qPrintable(status + " touches the period's label"));
        }
        for (QAbstractButton *button :
             {static_cast<QAbstractButton *>(btnScan), static_cast<QAbstractButton *>(btnConnect),
              static_cast<QAbstractButton *>(btnOtherNetwork)})
            verify_button_holds_text(button);
        for (const QString &period : kPeriods)
            verify_entry_holds(timerCombo->lineEdit(), period);
        const QRect row = listbox->visualItemRect(listbox->item(1));
        QVERIFY2(row.height() >= QFontMetrics(listbox->font()).height(), "a row is cut");
        QCOMPARE(listbox->item(1)->text(), QString::fromLatin1(kLongestName));
        QVERIFY2(QFontMetrics(listbox->font()).horizontalAdvance(listbox->item(1)->text()) <=
                     row.width(),
                 "the longest name is cut");
        verify_apart_and_inside(root);
    }

    void thePasswordDialog_data() { eachLanguage_data(); }
    void thePasswordDialog() {
        QFETCH(QString, language);
        install_translation({language});
        QVERIFY(start_found());
        btnConnect->click();
        QWidget *dialog = visible_window(kPasswordTitle.shown());
        QVERIFY(dialog);
        verify_label_holds_text(dialog->findChild<QLabel *>());
        verify_entry_holds(dialog->findChild<QLineEdit *>(), kPasswordPlaceholder);
        verify_button_holds_text(dialog->findChild<QCheckBox *>());
        verify_button_holds_text(dialog->findChild<QPushButton *>());
        verify_apart_and_inside(dialog);
        verify_on_screen(dialog);
    }

    // The dialog of "Other network...": the name's entry, with its hint, above the password's.
    void theOtherNetworkDialog_data() { eachLanguage_data(); }
    void theOtherNetworkDialog() {
        QFETCH(QString, language);
        install_translation({language});
        QVERIFY(start_found());
        btnOtherNetwork->click();
        QWidget *dialog = visible_window(kOtherNetworkTitle.shown());
        QVERIFY(dialog);
        verify_entry_holds(dialog->findChild<QLineEdit *>("network_name_txt"),
                           kNetworkNamePlaceholder.shown());
        verify_entry_holds(dialog->findChild<QLineEdit *>("password_txt"), kPasswordPlaceholder);
        verify_button_holds_text(dialog->findChild<QCheckBox *>());
        verify_button_holds_text(dialog->findChild<QPushButton *>());
        verify_apart_and_inside(dialog);
        verify_on_screen(dialog);
    }

    // The lines under the password entry, the longest of them in each language, fit below OK;
    // in the dialog of "Other network..." too, with the lines about the name typed there.
    void theLinesUnderThePasswordEntry_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("typed");
        for (const char *language : {"en", "fr", "de", "es"}) {
            QTest::addRow("%s, a refused byte in a typed name", language)
                << QString(language) << QString("name:Attic") + QChar(4);
            QTest::addRow("%s, a typed name too long", language)
                << QString(language) << QString("name:") + QString(33, 'W');
            QTest::addRow("%s, a password no network takes", language)
                << QString(language) << QString("short");
            QTest::addRow("%s, a refused byte in the period", language)
                << QString(language) << QString();
            QTest::addRow("%s, the sensor unplugged", language)
                << QString(language) << QString("unplug");
            QTest::addRow("%s, the sensor unplugged and back", language)
                << QString(language) << QString("back");
            QTest::addRow("%s, a listed name with a refused byte", language)
                << QString(language) << QString("listed:Attic") + QChar(4);
            QTest::addRow("%s, a listed name that is empty", language)
                << QString(language) << QString("listed:");
        }
    }
    void theLinesUnderThePasswordEntry() {
        QFETCH(QString, language);
        QFETCH(QString, typed);
        install_translation({language});
        QVERIFY(start_found());
        const bool other = typed.startsWith("name:");
        if (typed.startsWith("listed:")) {
            listbox->addItem(QString());
            listbox->item(listbox->count() - 1)->setData(kNameBytesRole, typed.mid(7).toUtf8());
            listbox->setCurrentRow(listbox->count() - 1);
        }
        (other ? btnOtherNetwork : btnConnect)->click();
        QWidget *dialog =
            visible_window(other ? kOtherNetworkTitle.shown() : kPasswordTitle.shown());
        QVERIFY(dialog);
        if (other) {
            dialog->findChild<QLineEdit *>("network_name_txt")->insert(typed.mid(5));
        } else if (typed.isEmpty()) {
            timerCombo->setCurrentText(QString("1440 min") + QChar(4));
        } else if (typed.startsWith("listed:")) {
            // The line is the name's, whatever is typed.
        } else if (typed == "unplug" || typed == "back") {
            sensor->unplug();
            QTRY_VERIFY_WITH_TIMEOUT(labelInfo->text().startsWith(kWaitingText.shown()), 5000);
            if (typed == "back")
                QVERIFY(plug_in_again(sensor, *dir));
        } else {
            QTest::keyClicks(dialog->findChild<QLineEdit *>(), typed);
        }
        auto *line = dialog->findChild<QLabel *>("line_under_the_entry");
        QVERIFY(line->isVisible());
        verify_wrapped_label_holds_text(line);
        verify_apart_and_inside(dialog);
    }

    // Every ending of the result dialog: the answer in time, the time-out, a late answer (with
    // the note that names the network, the longest name here) and an unplug.
    void theResultDialog_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("late");
        QTest::addColumn<QByteArray>("answer");
        for (const char *language : {"en", "fr", "de", "es"}) {
            QTest::addRow("%s, connecting", language) << QString(language) << false << QByteArray();
            QTest::addRow("%s, success", language)
                << QString(language) << false << QByteArray("\x06");
            QTest::addRow("%s, error", language)
                << QString(language) << false << QByteArray("\x15");
            QTest::addRow("%s, no answer", language) << QString(language) << true << QByteArray();
            QTest::addRow("%s, late success", language)
                << QString(language) << true << QByteArray("\x06");
            QTest::addRow("%s, late error", language)
                << QString(language) << true << QByteArray("\x15");
            QTest::addRow("%s, disconnected", language)
                << QString(language) << false << QByteArray("unplug");
            QTest::addRow("%s, not sent", language)
                << QString(language) << false << QByteArray("full");
        }
    }
    void theResultDialog() {
        QFETCH(QString, language);
        QFETCH(bool, late);
        QFETCH(QByteArray, answer);
        install_translation({language});
        if (late)
            window_options.answer_timeout = std::chrono::milliseconds(200);
        QVERIFY(start_found());
        btnConnect->click();
        QWidget *password = visible_window(kPasswordTitle.shown());
        QVERIFY(password);
        // A line that takes no more: the frame, longer than the room left, cannot go out.
        const int busy = answer == "full" ? sensor->fill_line('x') : -1;
        if (busy >= 0)
            password->findChild<QLineEdit *>()->setText(QString(300, 'p'));
        password->findChild<QPushButton *>()->click();
        if (busy >= 0)
            ::close(busy);
        QWidget *dialog = visible_window(kResultTitle.shown());
        QVERIFY(dialog);
        if (late)
            QTRY_VERIFY_WITH_TIMEOUT(waiting == Wait::late, 10000);
        if (answer == "unplug") {
            sensor->unplug();
            QTRY_VERIFY_WITH_TIMEOUT(waiting != Wait::answer, 5000);
        } else if (answer == "full") {
            QCOMPARE(dialog->findChild<QLabel *>("info")->text(), kNotSentText.shown());
        } else if (!answer.isEmpty()) {
            sensor->send(answer.toStdString());
            QTRY_VERIFY(!attempt_held());
        }
        verify_label_holds_text(dialog->findChild<QLabel *>());
        if (auto *advice = dialog->findChild<QLabel *>("advice"); advice->isVisible()) {
            verify_wrapped_label_holds_text(advice);
            QVERIFY2(advice->geometry().bottom() < dialog->findChild<QPushButton *>()->y(),
                     "the advice runs into OK");
        }
        auto *note = dialog->findChild<QLabel *>("note");
        QCOMPARE(note->isVisible(), late && !answer.isEmpty());
        if (note->isVisible())
            verify_label_holds_text(note);
        verify_button_holds_text(dialog->findChild<QPushButton *>());
        for (const char *name : {"try_again", "copy_details"}) {
            auto *button = dialog->findChild<QPushButton *>(name);
            QVERIFY(button);
            verify_button_holds_text(button);
        }
        QCOMPARE(dialog->findChild<QPushButton *>("try_again")->isVisible(),
                 answer == "\x15" || answer == "unplug" || answer == "full" ||
                     (late && answer.isEmpty()));
        verify_apart_and_inside(dialog);
        verify_on_screen(dialog);
        // While the answer may still come, the main window says why its controls are grey.
        QCOMPARE(labelHold->isVisible(), attempt_held());
        QCOMPARE(labelPort->isVisible(), !attempt_held() && s.is_open());
        if (labelHold->isVisible()) {
            verify_wrapped_label_holds_text(labelHold);
            QVERIFY(root->rect().contains(labelHold->geometry()));
            QVERIFY(!labelHold->geometry().intersects(labelInfo->geometry()));
            QVERIFY2(labelHold->geometry().bottom() < labelComboTitle->y(),
                     qPrintable(QString::number(labelHold->geometry().bottom())));
        }
    }
};

QTEST_MAIN(TextFitTest)
#include "text_fit_test.moc"
