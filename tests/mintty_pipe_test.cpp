// Which pipe names are the terminal of Git Bash (mintty) or another MSYS or Cygwin terminal.
#include "setup_cli/mintty_pipe.h"

#include <QtTest>

// Feeds pipe names to is_mintty_pipe_name and compares its verdict, one data row per name. A name
// counts only if the runtime prefix, a hex key, a pty number and the direction all fit.
class MinttyPipeTest : public QObject {
    Q_OBJECT

  private slots:
    void pipeNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("mintty");
        QTest::newRow("Git Bash's input") << "\\msys-dd50a72ab4668b33-pty0-from-master" << true;
        QTest::newRow("Git Bash's output") << "\\msys-dd50a72ab4668b33-pty0-to-master" << true;
        // The terminal number may have more than one digit.
        QTest::newRow("Cygwin's input, second terminal")
            << "\\cygwin-e022582115c10879-pty12-from-master" << true;
        // Runtime and key are right here; only the missing pty part tells an ordinary shell pipe
        // from a terminal.
        QTest::newRow("a pipe of a shell's own (printf | quenlor-setup)")
            << "\\msys-dd50a72ab4668b33-pipe-0x1A2B" << false;
        QTest::newRow("an anonymous pipe of cmd") << "\\Win32Pipes.00001a2c.00000002" << false;
        QTest::newRow("no key") << "\\msys--pty0-from-master" << false;
        QTest::newRow("a key that is not hex")
            << "\\msys-zz50a72ab4668b33-pty0-from-master" << false;
        QTest::newRow("another runtime") << "\\mingw-dd50a72ab4668b33-pty0-from-master" << false;
        QTest::newRow("empty") << "" << false;
    }
    void pipeNames() {
        QFETCH(QString, name);
        QFETCH(bool, mintty);
        QCOMPARE(is_mintty_pipe_name(name.toStdString()), mintty);
    }
};

// No display is needed: this makes a QCoreApplication only.
QTEST_GUILESS_MAIN(MinttyPipeTest)
#include "mintty_pipe_test.moc"
