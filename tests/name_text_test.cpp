// How network names are drawn as text.
#include "name_text/name_text.h"

#include <QtTest>

class NameTextTest : public QObject {
    Q_OBJECT

  private slots:
    void drawing_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain ASCII") << QByteArray("Home 2.4G") << QString("Home 2.4G");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("accent in UTF-8") << QByteArray("Caf\xC3\xA9") << QString("Café");
        QTest::newRow("emoji") << QByteArray("\xF0\x9F\x93\xB6 net") << QString("📶 net");
        QTest::newRow("curly quotes")
            << QByteArray("\xE2\x80\x9CHi\xE2\x80\x9D") << QString("“Hi”");
        QTest::newRow("Latin-1 byte") << QByteArray("Caf\xE9") << QString("Caf\\xE9");
        QTest::newRow("control characters")
            << QByteArray("a\tb\x01\x7F") << QString("a\\x09b\\x01\\x7F");
        QTest::newRow("CR") << QByteArray("home\r") << QString("home\\x0D");
        QTest::newRow("NUL") << QByteArray("a\0b", 3) << QString("a\\x00b");
        QTest::newRow("C1 control in UTF-8") << QByteArray("\xC2\x85") << QString("\\xC2\\x85");
        QTest::newRow("backslash") << QByteArray("a\\xE9") << QString("a\\\\xE9");
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QString("\\xC0\\xAF");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QString("\\xED\\xA0\\x80");
        QTest::newRow("past U+10FFFF")
            << QByteArray("\xF4\x90\x80\x80") << QString("\\xF4\\x90\\x80\\x80");
        QTest::newRow("truncated sequence") << QByteArray("\xE2\x80") << QString("\\xE2\\x80");
        QTest::newRow("lone continuation") << QByteArray("\x80x") << QString("\\x80x");
        QTest::newRow("ETX") << QByteArray("\x03") << QString("\\x03");
    }
    void drawing() {
        QFETCH(QByteArray, name);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(name_as_text(name.toStdString())), text);
    }

    void namesThatLookAlikeAreDrawnApart_data() {
        QTest::addColumn<QByteArray>("one");
        QTest::addColumn<QByteArray>("other");
        QTest::newRow("escape text against the byte") << QByteArray("\\xE9") << QByteArray("\xE9");
        QTest::newRow("UTF-8 against Latin-1")
            << QByteArray("Caf\xC3\xA9") << QByteArray("Caf\xE9");
        QTest::newRow("trailing CR") << QByteArray("home\r") << QByteArray("home");
        QTest::newRow("NUL inside") << QByteArray("ab") << QByteArray("a\0b", 3);
    }
    void namesThatLookAlikeAreDrawnApart() {
        QFETCH(QByteArray, one);
        QFETCH(QByteArray, other);
        QVERIFY(name_as_text(one.toStdString()) != name_as_text(other.toStdString()));
    }
};

QTEST_GUILESS_MAIN(NameTextTest)
#include "name_text_test.moc"
