// Every text of the three windows readable on the rendered pixels, under the scheme the test runs
// in: the default light palette, or a dark one handed over by a platform theme
// (QT_QPA_PLATFORMTHEME=quenlor-dark, with QUENLOR_EXPECT_SCHEME=dark). Under the light palette
// the status line and the labels keep their black and blue; under the dark one every text
// reaches 4.5:1 and "Device Found!" what its blue has on a light window. The selected row is
// white on blue under both.
#include "configurator_fixture.h"
#include "setup_window/connect_dialogs.h"
#include "setup_window/connection_result.h"
#include "setup_window/main_window.h"
#include "setup_window/not_found.h"
#include "setup_window/text_colours.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QPointer>
#include <QtTest>
#include <map>
#include <memory>

namespace {

constexpr double kTextContrast = 4.5;
constexpr double kFoundContrast = 2.9;

struct Region {
    QWidget *widget;
    QRect rect; // in the widget's coordinates
};

struct Measure {
    QColor background;
    QColor text;
    double ratio;
};

// The most common colour of the region stands for what is behind the text, and the pixel that
// stands out most from it for the text itself: the core of a glyph's stem, drawn in full colour.
Measure measure(const Region &region) {
    QWidget *window = region.widget->window();
    const QImage shot = window->grab().toImage();
    const qreal dpr = shot.devicePixelRatio();
    const QRect in_window(region.widget->mapTo(window, region.rect.topLeft()), region.rect.size());
    const QRect pixels =
        QRect(QPoint(qRound(in_window.left() * dpr), qRound(in_window.top() * dpr)),
              in_window.size() * dpr)
            .intersected(shot.rect());
    std::map<QRgb, int> counts;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            ++counts[shot.pixel(x, y) | 0xff000000u];
    QRgb common = 0;
    int most = -1;
    for (const auto &[rgb, count] : counts) {
        if (count > most) {
            most = count;
            common = rgb;
        }
    }
    Measure m{QColor(common), QColor(common), 1.0};
    for (const auto &[rgb, count] : counts) {
        const double ratio = contrast_ratio(QColor(rgb), m.background);
        if (ratio > m.ratio) {
            m.ratio = ratio;
            m.text = QColor(rgb);
        }
    }
    return m;
}

// Where a one-line text of `font` stands in `rect`, aligned as given.
QRect text_rect(const QFont &font, const QRect &rect, Qt::Alignment align, const QString &text) {
    return QFontMetrics(font).boundingRect(rect, int(align), text).intersected(rect);
}

QRect button_text(QAbstractButton *button) {
    return text_rect(button->font(), button->rect(), Qt::AlignCenter, button->text());
}

// The text's own line in the entry, up to the cursor, which stands at its end: there the
// selection, where the text is selected.
QRect entry_text(QLineEdit *entry) {
    const int width = QFontMetrics(entry->font()).horizontalAdvance(entry->text());
    const QRect cursor = entry->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return QRect(cursor.center().x() - width, cursor.top(), width, cursor.height())
        .intersected(entry->rect());
}

bool expect_dark() { return qEnvironmentVariable("QUENLOR_EXPECT_SCHEME") == "dark"; }

} // namespace

class AppearanceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<PtySensor> sensor;
    QPointer<QWidget> password;
    QPointer<QWidget> info;
    QPointer<QWidget> other;

    // The found window with two rows, the second selected, and the result dialog of the second
    // row's refused attempt, with the advice under "ERROR", Try again and Copy details.
    bool open_every_window() {
        if (root != nullptr)
            return info != nullptr;
        dir = std::make_unique<QTemporaryDir>();
        sensor = std::make_unique<PtySensor>(*dir, "tty.quenlor");
        if (!start_with_sensor(*sensor, *dir))
            return false;
        for (const char *name : {"Home", "Office Guest"}) {
            listbox->addItem(name);
            listbox->item(listbox->count() - 1)->setData(kNameBytesRole, QByteArray(name));
        }
        listbox->setCurrentRow(1);
        btnConnect->click();
        QWidget *sending = visible_window(kPasswordTitle.shown());
        if (sending == nullptr)
            return false;
        sending->findChild<QPushButton *>()->click();
        info = visible_window(kResultTitle.shown());
        if (info == nullptr)
            return false;
        sensor->send("\x15");
        if (!QTest::qWaitFor([] { return txtvarInfo.text == kErrorText.shown(); }))
            return false;
        return QTest::qWaitForWindowExposed(info);
    }

    // One password dialog is open at a time: the one a text is in is opened when asked for. The
    // first row's, untouched; or the dialog of "Other network..." with a name typed, and a
    // password too short for any network, which the line under the entry warns about.
    QWidget *password_dialog() {
        if (!password || !password->isVisible()) {
            listbox->setCurrentRow(0);
            btnConnect->click();
            listbox->setCurrentRow(1);
            password = visible_window(kPasswordTitle.shown());
            if (!password || !QTest::qWaitForWindowExposed(password))
                return nullptr;
        }
        return password;
    }
    QWidget *other_dialog() {
        if (!other || !other->isVisible()) {
            btnOtherNetwork->click();
            other = visible_window(kOtherNetworkTitle.shown());
            if (!other || !QTest::qWaitForWindowExposed(other))
                return nullptr;
            QTest::keyClicks(other->findChild<QLineEdit *>("network_name_txt"), "Attic");
            QTest::keyClicks(other->findChild<QLineEdit *>("password_txt"), "short");
        }
        return other;
    }

    Region region_of(const QString &name) {
        auto label = [](QLabel *l) { return Region{l, l->contentsRect()}; };
        if (name == "status")
            return label(labelInfo);
        if (name == "period label")
            return label(labelComboTitle);
        if (name == "list label")
            return label(labelScanWifi);
        if (name == "period")
            return Region{timerCombo->lineEdit(), entry_text(timerCombo->lineEdit())};
        if (name == "unselected row")
            return Region{listbox->viewport(), listbox->visualItemRect(listbox->item(0))};
        if (name == "Scan")
            return Region{btnScan, button_text(btnScan)};
        if (name == "Connect")
            return Region{btnConnect, button_text(btnConnect)};
        if (name == "Other network")
            return Region{btnOtherNetwork, button_text(btnOtherNetwork)};
        if (name == "typed network name") {
            auto *entry = other_dialog()->findChild<QLineEdit *>("network_name_txt");
            return Region{entry, entry_text(entry)};
        }
        if (name == "Try again" || name == "Copy details") {
            auto *button =
                info->findChild<QPushButton *>(name == "Try again" ? "try_again" : "copy_details");
            return Region{button, button_text(button)};
        }
        if (name == "network name")
            return label(password_dialog()->findChild<QLabel *>());
        if (name == "password entry") {
            auto *entry = password_dialog()->findChild<QLineEdit *>();
            return Region{entry, entry_text(entry)};
        }
        if (name == "Show password") {
            auto *box = password_dialog()->findChild<QCheckBox *>();
            return Region{box, text_rect(box->font(), box->rect(),
                                         Qt::AlignRight | Qt::AlignVCenter, box->text())};
        }
        if (name == "Show password box") {
            auto *box = password_dialog()->findChild<QCheckBox *>();
            QStyleOptionButton option;
            option.initFrom(box);
            // With the window around it, which then is what stands behind the box's frame.
            return Region{box, box->style()
                                   ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                                   .adjusted(-4, -4, 4, 4)};
        }
        if (name == "line under the entry")
            return label(other_dialog()->findChild<QLabel *>("line_under_the_entry"));
        if (name == "advice")
            return label(info->findChild<QLabel *>("advice"));
        if (name == "password OK")
            return Region{password_dialog()->findChild<QPushButton *>(),
                          button_text(password_dialog()->findChild<QPushButton *>())};
        if (name == "result")
            return label(info->findChild<QLabel *>());
        return Region{info->findChild<QPushButton *>(),
                      button_text(info->findChild<QPushButton *>())};
    }

  private slots:
    void theSchemeIsTheOneAsked() { QCOMPARE(is_dark(QApplication::palette()), expect_dark()); }

    void theWaitingText() {
        QTemporaryDir empty;
        start_configurator(empty.path().toStdString());
        QVERIFY(QTest::qWaitForWindowExposed(root));
        const Measure m = measure(Region{labelInfo, labelInfo->contentsRect()});
        qInfo("waiting text: %s on %s, %.2f:1", qPrintable(m.text.name()),
              qPrintable(m.background.name()), m.ratio);
        if (expect_dark())
            QVERIFY2(m.ratio >= kTextContrast, qPrintable(QString::number(m.ratio)));
        else
            QCOMPARE(m.text, QColor("#000000"));
        reset_window_state();
    }

    // The "Sensor not found?" link, in the theme's link colour where that reaches 4.5:1, in the
    // size of the window's other texts.
    void theNotFoundLink() {
        QTemporaryDir empty;
        window_options.not_found_delay = std::chrono::milliseconds(0);
        const auto restore = qScopeGuard([] { reset_window_state(); });
        start_configurator(empty.path().toStdString());
        QVERIFY(QTest::qWaitForWindowExposed(root));
        QTRY_VERIFY_WITH_TIMEOUT(btnNotFound->isVisible(), 5000);
        // Without the keyboard's focus, whose frame would be measured instead of the text.
        btnNotFound->clearFocus();
        const Measure m = measure(Region{btnNotFound, button_text(btnNotFound)});
        qInfo("link: %s on %s, %.2f:1", qPrintable(m.text.name()), qPrintable(m.background.name()),
              m.ratio);
        QVERIFY2(m.ratio >= kTextContrast, qPrintable(QString::number(m.ratio)));
        QCOMPARE(btnNotFound->font().pointSizeF(), labelInfo->font().pointSizeF());
    }

    void eachText_data() {
        QTest::addColumn<QString>("light");
        QTest::addColumn<double>("needed");
        // Under the light palette the program's own colours are checked as they are, and so is
        // the selection that the theme draws; every other text must be readable there too.
        QTest::newRow("status") << "#0096cf" << (expect_dark() ? kTextContrast : kFoundContrast);
        QTest::newRow("period label") << "#000000" << kTextContrast;
        QTest::newRow("list label") << "#000000" << kTextContrast;
        QTest::newRow("password entry") << "#ffffff" << kTextContrast;
        for (const char *theme_text :
             {"period", "unselected row", "Scan", "Connect", "Other network", "network name",
              "typed network name", "Show password", "line under the entry", "password OK",
              "result", "advice", "result OK", "Try again", "Copy details"})
            QTest::newRow(theme_text) << QString() << kTextContrast;
        // The box's frame is the theme's own on a light window.
        QTest::newRow("Show password box") << QString() << (expect_dark() ? kTextContrast : 1.0);
    }
    void eachText() {
        QFETCH(QString, light);
        QFETCH(double, needed);
        QVERIFY(open_every_window());
        const Measure m = measure(region_of(QTest::currentDataTag()));
        qInfo("%s: %s on %s, %.2f:1", QTest::currentDataTag(), qPrintable(m.text.name()),
              qPrintable(m.background.name()), m.ratio);
        if (!expect_dark() && !light.isEmpty()) {
            QCOMPARE(m.text, QColor(light));
            return;
        }
        QVERIFY2(m.ratio >= needed, qPrintable(QString::number(m.ratio, 'f', 2)));
    }

    void theSelectedRowIsWhiteOnBlue() {
        QVERIFY(open_every_window());
        const Measure m =
            measure(Region{listbox->viewport(), listbox->visualItemRect(listbox->item(1))});
        qInfo("selected row: %s on %s, %.2f:1", qPrintable(m.text.name()),
              qPrintable(m.background.name()), m.ratio);
        QCOMPARE(m.background, QColor("#0096cf"));
        QCOMPARE(m.text, QColor("#ffffff"));
    }

    // The user switches between light and dark while the program runs: the labels follow.
    void theLabelsFollowASwitchOfScheme() {
        QVERIFY(open_every_window());
        QPalette other = QApplication::palette();
        const QColor window = other.color(QPalette::Window);
        other.setColor(QPalette::Window, other.color(QPalette::WindowText));
        other.setColor(QPalette::WindowText, window);
        QApplication::setPalette(other);
        QTRY_COMPARE(is_dark(root->palette()), !expect_dark());
        for (const char *name : {"status", "period label", "list label"}) {
            const Measure m = measure(region_of(name));
            // Switched to light, "Device Found!" keeps its blue; switched to dark, it
            // reaches 4.5:1.
            const double needed =
                QString(name) == "status" && expect_dark() ? kFoundContrast : kTextContrast;
            QVERIFY2(m.ratio >= needed, name);
        }
    }

    // Under a system whose dialog font is small (Wine's is about 7 px high at 100 %), the
    // explanations and buttons that take the program's font are drawn at least as large as
    // Windows' own message font, Segoe UI 9 points; the window's own 12-point texts stay.
    void everyTextIsAtLeastTheSizeOfWindowsMessages() {
        const QFont system_font = QApplication::font();
        const auto restore = qScopeGuard([&] {
            QApplication::setFont(system_font);
            reset_window_state();
            password = info = other = nullptr;
        });
        reset_window_state();
        QFont small = system_font;
        small.setPointSizeF(7);
        QApplication::setFont(small);
        QVERIFY(open_every_window());
        int texts = 0;
        // The password dialogs one after the other, as one is open at a time.
        auto check = [&texts](QWidget *window) {
            QVERIFY(window);
            for (QWidget *widget : window->findChildren<QWidget *>()) {
                if (!qobject_cast<QLabel *>(widget) && !qobject_cast<QAbstractButton *>(widget))
                    continue;
                ++texts;
                QVERIFY2(QFontInfo(widget->font()).pointSizeF() >= 9 - 0.01,
                         qPrintable(widget->objectName() + " " + widget->metaObject()->className() +
                                    " at " +
                                    QString::number(QFontInfo(widget->font()).pointSizeF())));
            }
        };
        check(root);
        check(info);
        check(password_dialog());
        check(other_dialog());
        QVERIFY(texts > 10);
        QCOMPARE(labelInfo->font().pointSizeF(), 12.0);
    }

    void cleanupTestCase() {
        reset_window_state();
        sensor.reset();
    }
};

QTEST_MAIN(AppearanceTest)
#include "appearance_test.moc"
