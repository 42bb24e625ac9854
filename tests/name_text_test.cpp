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
        // E9 alone is no valid UTF-8, so the byte itself is shown rather than a guess at its
        // character.
        QTest::newRow("Latin-1 byte") << QByteArray("Caf\xE9") << QString("Caf\\xE9");
        QTest::newRow("control characters")
            << QByteArray("a\tb\x01\x7F") << QString("a\\x09b\\x01\\x7F");
        QTest::newRow("CR") << QByteArray("home\r") << QString("home\\x0D");
        // The length is given because QByteArray would otherwise stop at the NUL and hold only
        // "a".
        QTest::newRow("NUL") << QByteArray("a\0b", 3) << QString("a\\x00b");
        // Valid UTF-8 for U+0085, yet drawn as its two bytes: control characters take the byte
        // form, not the code point form.
        QTest::newRow("C1 control in UTF-8") << QByteArray("\xC2\x85") << QString("\\xC2\\x85");
        // A backslash in the name is doubled, so a single one in the output always begins an
        // escape.
        QTest::newRow("backslash") << QByteArray("a\\xE9") << QString("a\\\\xE9");
        // C0 AF would decode to a slash in two bytes where one is enough. UTF-8 forbids such
        // forms, so both bytes are escaped.
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QString("\\xC0\\xAF");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QString("\\xED\\xA0\\x80");
        // These four bytes would decode to 110000 in hex, one past the last code point.
        QTest::newRow("past U+10FFFF")
            << QByteArray("\xF4\x90\x80\x80") << QString("\\xF4\\x90\\x80\\x80");
        QTest::newRow("truncated sequence") << QByteArray("\xE2\x80") << QString("\\xE2\\x80");
        // Only the stray byte is escaped; the x after it is ordinary text again.
        QTest::newRow("lone continuation") << QByteArray("\x80x") << QString("\\x80x");
        QTest::newRow("ETX") << QByteArray("\x03") << QString("\\x03");

        // Characters that draw as nothing or turn the text around, shown by code point.
        QTest::newRow("zero-width space after")
            << QByteArray("Home\xE2\x80\x8B") << QString("Home\\u{200B}");
        QTest::newRow("byte order mark before")
            << QByteArray("\xEF\xBB\xBFHome") << QString("\\u{FEFF}Home");
        // The literal is split because a hex escape takes in all hex digits that follow, and f, e
        // and d are hex digits. Other rows are split for the same reason.
        QTest::newRow("right-to-left override") << QByteArray("abc\xE2\x80\xAE"
                                                              "fed")
                                                << QString("abc\\u{202E}fed");
        QTest::newRow("marks, isolates and embeddings")
            << QByteArray("\xE2\x80\x8E\xE2\x80\x8F\xE2\x81\xA6\xE2\x81\xA9\xE2\x80\xAA\xD8\x9C")
            << QString("\\u{200E}\\u{200F}\\u{2066}\\u{2069}\\u{202A}\\u{061C}");
        QTest::newRow("joiners, word joiner, soft hyphen")
            << QByteArray("a\xE2\x80\x8D"
                          "b\xE2\x80\x8C"
                          "c\xE2\x81\xA0"
                          "d\xC2\xAD"
                          "e")
            << QString("a\\u{200D}b\\u{200C}c\\u{2060}d\\u{00AD}e");
        QTest::newRow("Mongolian vowel separator")
            << QByteArray("a\xE1\xA0\x8E") << QString("a\\u{180E}");
        // Code points above FFFF are written with as many digits as they need, here five, and not
        // as a surrogate pair.
        QTest::newRow("tag character past the BMP")
            << QByteArray("a\xF3\xA0\x80\x81") << QString("a\\u{E0001}");
        QTest::newRow("line and paragraph separators") << QByteArray("a\xE2\x80\xA8"
                                                                     "b\xE2\x80\xA9")
                                                       << QString("a\\u{2028}b\\u{2029}");
        QTest::newRow("spaces other than U+0020")
            << QByteArray("a\xC2\xA0"
                          "b\xE2\x80\x82"
                          "c\xE2\x80\xAF"
                          "d\xE3\x80\x80"
                          "e")
            << QString("a\\u{00A0}b\\u{2002}c\\u{202F}d\\u{3000}e");
        // A space at either end would not be noticed, so it is escaped there, each one by itself.
        // Between other characters it stays a space, also when doubled.
        QTest::newRow("trailing space") << QByteArray("Home ") << QString("Home\\u{0020}");
        QTest::newRow("leading spaces")
            << QByteArray("  Home") << QString("\\u{0020}\\u{0020}Home");
        QTest::newRow("only spaces") << QByteArray("  ") << QString("\\u{0020}\\u{0020}");
        QTest::newRow("spaces inside stay")
            << QByteArray("My  home net") << QString("My  home net");
        // The space is not the last thing in the name, as an escaped byte follows it, so it stays
        // plain.
        QTest::newRow("space before a byte that is not UTF-8")
            << QByteArray("Home \xE9") << QString("Home \\xE9");

        // Ordinary names in other scripts stay as they are.
        QTest::newRow("Arabic") << QByteArray("\xD9\x85\xD9\x82\xD9\x87\xD9\x89")
                                << QString("مقهى");
        QTest::newRow("Hebrew") << QByteArray("\xD7\x91\xD7\x99\xD7\xAA 2") << QString("בית 2");
        QTest::newRow("CJK") << QByteArray("\xE5\x92\x96\xE5\x95\xA1\xE5\xBA\x97")
                             << QString("咖啡店");
        QTest::newRow("Devanagari with virama")
            << QByteArray(
                   "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87")
            << QString("नमस्ते");
        QTest::newRow("Cyrillic and Greek")
            << QByteArray("\xD0\x94\xD0\xBE\xD0\xBC \xCE\xA3\xCF\x80\xCE\xAF\xCF\x84\xCE\xB9")
            << QString("Дом Σπίτι");
        // The variation selector draws nothing by itself but belongs to the emoji before it, so it
        // is not escaped like the other unseen characters.
        QTest::newRow("emoji with variation selector, skin tone and flag")
            << QByteArray("\xE2\x9D\xA4\xEF\xB8\x8F\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD\xF0\x9F\x87\xAB"
                          "\xF0\x9F\x87\xB7")
            << QString("❤️👍🏽🇫🇷");
    }
    // fromStdString reads the result as UTF-8, so name_as_text has to return valid UTF-8 whatever
    // bytes it was given.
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
        // The name typed out as an escape is drawn with two backslashes, the real zero-width space
        // with one.
        QTest::newRow("escape text against the character")
            << QByteArray("\\u{200B}") << QByteArray("\xE2\x80\x8B");
        QTest::newRow("escaped space against the byte escape")
            << QByteArray(" ") << QByteArray("\\x20");
    }

    // The look-alikes of one name: each draws apart from the name and from every other.
    void lookAlikesOfANameAreAllDrawnApart() {
        const QList<QByteArray> names = {"Home",
                                         "Home\xE2\x80\x8B",
                                         "\xEF\xBB\xBFHome",
                                         "Home ",
                                         " Home",
                                         "Home\xC2\xA0",
                                         "Ho\xC2\xADme",
                                         "Ho\xE2\x81\xA0me",
                                         "\xE2\x80\x8EHome",
                                         "Home\xE2\x80\xA8"};
        // Equal texts fall together in the set, so it is as large as the list only if no two names
        // were drawn alike. This compares each name with all the others without listing the pairs.
        QSet<QString> texts;
        for (const QByteArray &name : names)
            texts.insert(QString::fromStdString(name_as_text(name.toStdString())));
        QCOMPARE(texts.size(), names.size());
    }
    // Compares only the two results with each other, so a row holds even if the exact form of an
    // escape changes.
    void namesThatLookAlikeAreDrawnApart() {
        QFETCH(QByteArray, one);
        QFETCH(QByteArray, other);
        QVERIFY(name_as_text(one.toStdString()) != name_as_text(other.toStdString()));
    }
};

// Only strings are tested, so no display is needed and a QCoreApplication will do.
QTEST_GUILESS_MAIN(NameTextTest)
#include "name_text_test.moc"
