// The configuration frame and the meaning of the sensor's answer.
#include "device_link/config_frame.h"
#include "wifi_rules/wifi_rules.h"

#include <QtTest>

Q_DECLARE_METATYPE(Answer)

class ConfigFrameTest : public QObject {
    Q_OBJECT

  private slots:
    void frames_data() {
        QTest::addColumn<QByteArray>("ssid");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("Home, no password, 1 min")
            << QByteArray("Home") << QString() << QString("1 min")
            << QByteArray::fromHex("01 48 6F 6D 65 04 04 31 20 6D 69 6E 03");
        QTest::newRow("empty period") << QByteArray("net") << QString("pw") << QString()
                                      << QByteArray("\x01net\x04pw\x04\x03");
        QTest::newRow("password outside ASCII")
            << QByteArray("net") << QString("pässwörd€") << QString("5 min")
            << QByteArray("\x01net\x04p\xC3\xA4ssw\xC3\xB6rd\xE2\x82\xAC\x04"
                          "5 min\x03");
        QTest::newRow("typed period") << QByteArray("net") << QString("pw") << QString("7 hours")
                                      << QByteArray("\x01net\x04pw\x04"
                                                    "7 hours\x03");
        QTest::newRow("name with the other control bytes and bytes that are not UTF-8")
            << QByteArray("a\x01\xE9\xFF\0z", 6) << QString("pw") << QString("1 min")
            << QByteArray("\x01"
                          "a\x01\xE9\xFF\0z\x04pw\x04"
                          "1 min\x03",
                          17);
        QTest::newRow("a one-byte name, 32 bytes of password")
            << QByteArray("N") << QString(32, 'p') << QString("1 min")
            << QByteArray("\x01N\x04" + QByteArray(32, 'p') +
                          "\x04"
                          "1 min\x03");
    }
    void frames() {
        QFETCH(QByteArray, ssid);
        QFETCH(QString, password);
        QFETCH(QString, period);
        QFETCH(QByteArray, frame);
        const std::optional<Bytes> built = build_trame(
            ssid.toStdString(), password.toUtf8().toStdString(), period.toUtf8().toStdString());
        QVERIFY(built);
        const Bytes &trame = *built;
        QCOMPARE(QByteArray::fromStdString(trame).toHex(' '), frame.toHex(' '));
    }

    // A field holding a byte that ends a field, in any of the three, or an empty network name:
    // no frame is built, and the refusal names the field and the byte. Sent, such a name would
    // move the password into the period.
    void refusedFields_data() {
        QTest::addColumn<QByteArray>("ssid");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("period");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("byte");
        constexpr int name = int(TrameRefusal::Field::network_name);
        constexpr int password = int(TrameRefusal::Field::password);
        constexpr int period = int(TrameRefusal::Field::period);
        QTest::newRow("EOT in the name") << QByteArray("Net\x04Work") << QByteArray("pass1234")
                                         << QByteArray("1 min") << name << 0x04;
        QTest::newRow("ETX in the name")
            << QByteArray("Ho\x03me") << QByteArray("pw") << QByteArray("1 min") << name << 0x03;
        QTest::newRow("empty name")
            << QByteArray() << QByteArray("pw") << QByteArray("1 min") << name << -1;
        QTest::newRow("empty name, EOT in the password")
            << QByteArray() << QByteArray("a\x04") << QByteArray("1 min") << name << -1;
        QTest::newRow("EOT in the password")
            << QByteArray("net") << QByteArray("a\x04z") << QByteArray("1 min") << password << 0x04;
        QTest::newRow("ETX in the password")
            << QByteArray("net") << QByteArray("\x03") << QByteArray("1 min") << password << 0x03;
        QTest::newRow("EOT in the period")
            << QByteArray("net") << QByteArray("pw") << QByteArray("1 min\x04") << period << 0x04;
        QTest::newRow("the name first")
            << QByteArray("n\x03") << QByteArray("p\x04") << QByteArray("\x04") << name << 0x03;
    }
    void refusedFields() {
        QFETCH(QByteArray, ssid);
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, period);
        QFETCH(int, field);
        QFETCH(int, byte);
        QVERIFY(!build_trame(ssid.toStdString(), password.toStdString(), period.toStdString()));
        const auto refused =
            trame_refusal(ssid.toStdString(), password.toStdString(), period.toStdString());
        QVERIFY(refused);
        QCOMPARE(int(refused->field), field);
        QCOMPARE(refused->byte ? int(*refused->byte) : -1, byte);
    }

    // EOT and ETX end a field early; every other byte, the frame's other control bytes and
    // bytes that are not UTF-8 included, travels inside a field.
    void frameBreakingBytes_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<int>("byte");
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("plain text") << QByteArray("15 min") << -1;
        QTest::newRow("the other control bytes")
            << QByteArray("\x00\x01\x02\x05\x06\x08\x09\x0A\x15\x7F", 10) << -1;
        QTest::newRow("UTF-8 and bytes that are not") << QByteArray("p\xC3\xA4ss\xE9\xFF") << -1;
        QTest::newRow("EOT") << QByteArray("pass\x04word") << 0x04;
        QTest::newRow("ETX") << QByteArray("\x03") << 0x03;
        QTest::newRow("ETX before EOT") << QByteArray("a\x03"
                                                      "z\x04")
                                        << 0x03;
        QTest::newRow("EOT before ETX") << QByteArray("a\x04"
                                                      "z\x03")
                                        << 0x04;
        QTest::newRow("at the end") << QByteArray("1 min\x04") << 0x04;
    }
    void frameBreakingBytes() {
        QFETCH(QByteArray, field);
        QFETCH(int, byte);
        std::optional<std::uint8_t> expected;
        if (byte >= 0)
            expected = static_cast<std::uint8_t>(byte);
        QCOMPARE(frame_breaking_byte(field.toStdString()), expected);
        if (expected)
            QCOMPARE(frame_breaking_byte_name(*expected),
                     std::string(byte == 0x03 ? "0x03 (ETX)" : "0x04 (EOT)"));
    }

    // Wi-Fi counts a name's bytes, not its characters: 32 at most.
    void networkNamesTooLong_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("tooLong");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("32 bytes") << QByteArray(32, 'a') << false;
        QTest::newRow("33 bytes") << QByteArray(33, 'a') << true;
        QTest::newRow("16 two-byte characters") << QByteArray("\xC3\xA9").repeated(16) << false;
        QTest::newRow("17 two-byte characters") << QByteArray("\xC3\xA9").repeated(17) << true;
    }
    void networkNamesTooLong() {
        QFETCH(QByteArray, name);
        QFETCH(bool, tooLong);
        QCOMPARE(network_name_too_long(name.toStdString()), tooLong);
    }

    void answers_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("ACK") << 0x06 << Answer::success;
        QTest::newRow("NAK") << 0x15 << Answer::failure;
        QTest::newRow("nothing") << -1 << Answer::none;
        QTest::newRow("NUL") << 0x00 << Answer::none;
        QTest::newRow("HT") << 0x09 << Answer::none;
        QTest::newRow("ETX") << 0x03 << Answer::none;
        QTest::newRow("0xFF") << 0xFF << Answer::none;
        QTest::newRow("ACK with the high bit") << 0x86 << Answer::none;
    }
    void answers() {
        QFETCH(int, byte);
        QFETCH(Answer, answer);
        std::optional<std::uint8_t> read;
        if (byte >= 0)
            read = static_cast<std::uint8_t>(byte);
        QCOMPARE(classify_answer(read), answer);
    }
};

QTEST_GUILESS_MAIN(ConfigFrameTest)
#include "config_frame_test.moc"
