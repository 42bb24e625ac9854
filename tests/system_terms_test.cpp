// quenlor-setup's help in each system's own terms: its ports, its shells, its options and where
// its longer help is, every system's row checked on every system.
#include "setup_cli/system_terms.h"

#include <QtTest>

Q_DECLARE_METATYPE(TermsSystem)

class SystemTermsTest : public QObject {
    Q_OBJECT

  private slots:
    void theHelpSpeaksOfItsOwnSystem_data() {
        QTest::addColumn<TermsSystem>("system");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QStringList>("never");
        // Windows: COM ports, the Command Prompt and PowerShell, the README the installer puts
        // in the program's folder; no POSIX shell, no device directory, no manual page.
        QTest::newRow("Windows") << TermsSystem::windows
                                 << QStringList{"--port COM7", "type office.pw | quenlor-setup",
                                                "$env:PASSWORD |", "README.txt"}
                                 << QStringList{"/dev/",        "printf",
                                                "'%s",          "\"$PASSWORD\"",
                                                "--device-dir", "quenlor-setup(1)"};
        QTest::newRow("Linux") << TermsSystem::gnu_linux
                               << QStringList{"--port /dev/ttyUSB0", "printf '%s\\n'",
                                              "--device-dir cannot be", "quenlor-setup(1)"}
                               << QStringList{"COM7", "PowerShell", "README.txt"};
        // macOS has no manual page installed: the bundle carries the program.
        QTest::newRow("macOS") << TermsSystem::macos
                               << QStringList{"--port /dev/cu.", "printf '%s\\n'", "README"}
                               << QStringList{"COM7", "PowerShell", "quenlor-setup(1)", "ttyUSB"};
    }
    void theHelpSpeaksOfItsOwnSystem() {
        QFETCH(TermsSystem, system);
        QFETCH(QStringList, said);
        QFETCH(QStringList, never);
        const SystemTerms &terms = system_terms(system);
        const QString help = QString::fromStdString(help_epilog(terms)) +
                             QString::fromUtf8(terms.not_found_help) + QStringLiteral(" --port ") +
                             QString::fromUtf8(terms.port_example);
        for (const QString &text : said)
            QVERIFY2(help.contains(text), qPrintable(text + " is not in:\n" + help));
        for (const QString &text : never)
            QVERIFY2(!help.contains(text), qPrintable(text + " is in:\n" + help));
    }

    // The examples name the port as the advice does.
    void theExamplesNameThePortOfTheAdvice_data() {
        QTest::addColumn<TermsSystem>("system");
        QTest::newRow("Windows") << TermsSystem::windows;
        QTest::newRow("Linux") << TermsSystem::gnu_linux;
        QTest::newRow("macOS") << TermsSystem::macos;
    }
    void theExamplesNameThePortOfTheAdvice() {
        QFETCH(TermsSystem, system);
        const SystemTerms &terms = system_terms(system);
        QVERIFY(QString::fromUtf8(terms.examples)
                    .contains(QStringLiteral("--port ") + QString::fromUtf8(terms.port_example)));
    }
};

QTEST_GUILESS_MAIN(SystemTermsTest)
#include "system_terms_test.moc"
