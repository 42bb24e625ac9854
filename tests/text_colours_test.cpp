// The contrast arithmetic and the colours that the main window's labels take on light and dark
// windows.
#include "setup_window/text_colours.h"

#include <QtTest>

namespace {

QPalette scheme(const char *window, const char *text) {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(window));
    palette.setColor(QPalette::WindowText, QColor(text));
    return palette;
}

} // namespace

class TextColoursTest : public QObject {
    Q_OBJECT

  private slots:
    // Figures from WCAG 2's formula, worked by hand.
    void contrastRatio_data() {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor("#000000") << QColor("#ffffff") << 21.0;
        QTest::newRow("white on black") << QColor("#ffffff") << QColor("#000000") << 21.0;
        QTest::newRow("the same colour") << QColor("#0096cf") << QColor("#0096cf") << 1.0;
        QTest::newRow("blue on Qt's light grey") << QColor("#0096cf") << QColor("#efefef") << 2.92;
        QTest::newRow("black on Adwaita dark") << QColor("#000000") << QColor("#323232") << 1.64;
        QTest::newRow("grey 777 on white") << QColor("#777777") << QColor("#ffffff") << 4.48;
    }
    void contrastRatio() {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(contrast_ratio(a, b) - ratio) < 0.01,
                 qPrintable(QString::number(contrast_ratio(a, b), 'f', 3)));
    }

    void darkOrLight_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<bool>("dark");
        QTest::newRow("Qt's light") << scheme("#efefef", "#000000") << false;
        QTest::newRow("Adwaita dark") << scheme("#323232", "#f0f0f0") << true;
        QTest::newRow("white on black") << scheme("#000000", "#ffffff") << true;
    }
    void darkOrLight() {
        QFETCH(QPalette, palette);
        QFETCH(bool, dark);
        QCOMPARE(is_dark(palette), dark);
    }

    void readableOn_data() {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("kept");
        QTest::newRow("already readable") << QColor("#f0f0f0") << QColor("#323232") << 4.5 << true;
        QTest::newRow("black on dark grey")
            << QColor("#000000") << QColor("#323232") << 4.5 << false;
        QTest::newRow("blue on a mid grey")
            << QColor("#0096cf") << QColor("#5a5a5a") << 2.9 << false;
        QTest::newRow("white on white, darkened")
            << QColor("#ffffff") << QColor("#ffffff") << 4.5 << false;
    }
    void readableOn() {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QFETCH(double, ratio);
        QFETCH(bool, kept);
        const QColor readable = readable_on(text, background, ratio);
        QVERIFY(contrast_ratio(readable, background) >= ratio);
        QCOMPARE(readable == text, kept);
    }

    // On a light window nothing changes: black, and blue once found, whatever the theme's text.
    void aLightWindowKeepsBlackAndBlue() {
        const QPalette adwaita_light = scheme("#f6f5f4", "#2e3436");
        QCOMPARE(label_colour(adwaita_light), QColor("#000000"));
        QCOMPARE(found_colour(adwaita_light), QColor("#0096cf"));
    }

    void aDarkWindowGetsReadableTexts_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("Adwaita dark") << scheme("#323232", "#f0f0f0");
        QTest::newRow("a theme with dim text") << scheme("#3c3c3c", "#8a8a8a");
        QTest::newRow("a mid grey window") << scheme("#5e5e5e", "#ffffff");
    }
    void aDarkWindowGetsReadableTexts() {
        QFETCH(QPalette, palette);
        const QColor window = palette.color(QPalette::Window);
        QVERIFY(contrast_ratio(label_colour(palette), window) >= 4.5);
        QVERIFY(contrast_ratio(found_colour(palette), window) >= 4.5);
    }

    // On a window dark enough the blue reaches 4.5:1 as it is and is kept; on Adwaita's dark grey
    // (3.8:1) it is lightened just enough, and stays a blue. The theme's own text colour is kept.
    void theBlueIsKeptWhereItIsReadable() {
        const QPalette black_window = scheme("#000000", "#ffffff");
        QCOMPARE(found_colour(black_window), QColor("#0096cf"));
        const QPalette adwaita_dark = scheme("#323232", "#f0f0f0");
        const QColor found = found_colour(adwaita_dark);
        QVERIFY(found != QColor("#0096cf"));
        QVERIFY(contrast_ratio(found, QColor("#323232")) >= 4.5);
        QVERIFY(contrast_ratio(found, QColor("#323232")) < 4.8);
        QVERIFY(found.blue() > found.red() && found.blue() > found.green());
        QCOMPARE(label_colour(adwaita_dark), QColor("#f0f0f0"));
    }
};

QTEST_MAIN(TextColoursTest)
#include "text_colours_test.moc"
