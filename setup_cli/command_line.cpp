#include "setup_cli/command_line.h"

#include "device_link/line_settings.h"
#include "setup_cli/exit_status.h"
#include "setup_cli/frame_fields.h"
#include "setup_cli/join_network.h"
#include "setup_cli/list_networks.h"
#include "setup_cli/report_ports.h"
#include "setup_cli/system_terms.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

using std::chrono::milliseconds;

const char *const kIntro =
    "Sets up a Quenlor air-quality sensor on a serial port, from a shell or a script.";

const char *const kAfterCommands =
    "The sensor is looked for among the serial ports every half second until it\n"
    "answers or --find-timeout has passed; --port looks at that one port only.\n"
    "\n"
    "The password is never taken from the command line, where other users can read\n"
    "it. It is the first line of --password-file, else of standard input when that\n"
    "is not a terminal, else it is asked for on the terminal without echo. The line\n"
    "end (LF or CR LF) is not part of it; an empty line is an empty password.";

const char *const kTryHelp = "\nRun quenlor-setup --help to see how it is used.";

constexpr double kMaxSeconds = 86400;
// The shortest bound that means anything: the sensor's answer, or its answer to the probe, is
// awaited one read time-out at a time, and nothing can come within less than one.
constexpr double kMinSeconds = std::chrono::duration<double>(kReadTimeout).count();

// How long join --all --watch waits for one more sensor, unless told.
constexpr milliseconds kWatchFindTimeout{300000};

// Every option, so that each can be asked about once parsed.
struct Options {
    QCommandLineOption help{{"h", "help"}, "Show this help and end."};
    QCommandLineOption version{{"v", "version"}, "Show the version and end."};
    QCommandLineOption port{
        "port",
        QStringLiteral("Use only this serial port, such as %1; any name will do.")
            .arg(system_terms(kThisSystem).port_example),
        "PORT"};
    QCommandLineOption find_timeout{
        "find-timeout", "How long to keep looking for the sensor (default 10).", "SECONDS"};
    QCommandLineOption device_dir{
        "device-dir",
        "Look for tty.* and cu.* entries in DIR instead of /dev: for the sensor simulator "
        "and tests (not on Windows).",
        "DIR"};
    QCommandLineOption sys_dir{"sys-dir",
                               "ports: read the adapters from sysfs in DIR instead of /sys: for "
                               "tests (Linux only).",
                               "DIR"};
    QCommandLineOption json{"json", "list: print a JSON array of objects with \"text\" (the "
                                    "name as drawn) and \"hex\" (its exact bytes); ports: one "
                                    "object a port; join --all: one object a sensor."};
    QCommandLineOption json_lines{
        {"json-lines", "jsonl"},
        "join --all: print one JSON object a sensor on a line of its own, written as its "
        "answer comes, so that a run ended in any way leaves every result before it."};
    QCommandLineOption hex{"hex", "join: NETWORK is the name's exact bytes in hex digits 0-9, "
                                  "a-f, A-F, such as 436166e9; spaces between bytes are "
                                  "allowed."};
    QCommandLineOption period{"period",
                              "join: how often the sensor sends its data. The text is sent as "
                              "typed, whatever it says; the window offers \"1 min\" (the "
                              "default), \"5 min\", ... \"1440 min\".",
                              "TEXT", "1 min"};
    QCommandLineOption password_file{
        "password-file", "join: read the password from the first line of FILE.", "FILE"};
    QCommandLineOption timeout{
        "timeout",
        QStringLiteral("join: how long to wait for the sensor's answer (default %1).")
            .arg(std::chrono::duration_cast<std::chrono::seconds>(kAnswerTimeout).count()),
        "SECONDS"};
    QCommandLineOption details{
        "details", "join: then print, on standard error, details to send the seller's support: "
                   "the program, the system, the port and its adapter, the network, the period, "
                   "the frame with the password's bytes replaced by their count, when it went "
                   "out and the answer. The password is never in them."};
    QCommandLineOption all_sensors{"all",
                                   "join: set up every sensor that answers, at once, each on its "
                                   "own port, and look on until a look finds no new one 2 s or "
                                   "more after the first answered; a line a sensor, then how "
                                   "many joined. Ctrl+C stops looking and waits for the answers "
                                   "due; twice, it ends at once."};
    QCommandLineOption watch{"watch", "join --all: keep looking, set up each sensor as it is "
                                      "plugged in, and end when none has come for "
                                      "--find-timeout (default 300) or on Ctrl+C."};
    // Not offered: there only to explain why a password on the command line is refused.
    QCommandLineOption password{"password", "", "PASSWORD"};

    Options() {
        password.setFlags(QCommandLineOption::HiddenFromHelp);
        // Ports on Windows are no files in a directory; the options stay for the tests.
        if (!system_terms(kThisSystem).device_dirs) {
            device_dir.setFlags(QCommandLineOption::HiddenFromHelp);
            sys_dir.setFlags(QCommandLineOption::HiddenFromHelp);
        }
    }

    // In the help's order.
    QList<QCommandLineOption> all() const {
        return {help,    version,     port,  find_timeout, device_dir,    sys_dir,
                json,    json_lines,  hex,   period,       password_file, timeout,
                details, all_sensors, watch, password};
    }
};

[[noreturn]] void usage_error(const QString &message) {
    throw RunError(kUsage, message.toStdString() + kTryHelp);
}

milliseconds seconds_of(const QCommandLineParser &parser, const QCommandLineOption &option,
                        milliseconds fallback) {
    if (!parser.isSet(option))
        return fallback;
    QString text = parser.value(option);
    bool ok = false;
    double seconds = text.toDouble(&ok);
    if (!ok || !(seconds >= kMinSeconds && seconds <= kMaxSeconds))
        usage_error(QStringLiteral("--%1 needs a number of seconds from %2 (one read of the "
                                   "link: no answer can come sooner) to %3, not \"%4\".")
                        .arg(option.names().constFirst())
                        .arg(kMinSeconds)
                        .arg(kMaxSeconds)
                        .arg(text));
    return milliseconds{std::llround(seconds * 1000)};
}

// ASCII's hex digits only: QChar::isDigit() also takes the digits of other scripts, such as
// Arabic-Indic ones, which fromHex() turns into other bytes than the ones the installer meant.
bool is_hex_digit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

Bytes bytes_of_hex(const QString &text) {
    const QString expected = QStringLiteral("With --hex, NETWORK is its bytes as pairs of hex "
                                            "digits (0-9, a-f, A-F), such as 436166e9, not \"%1\"")
                                 .arg(text);
    QByteArray digits;
    for (char32_t c : text.toUcs4()) {
        if (c == U' ')
            continue;
        if (!is_hex_digit(c)) {
            const QString code =
                QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, QChar('0'));
            usage_error(expected + QStringLiteral(": \"%1\" (U+%2) is not a hex digit.")
                                       .arg(QString::fromUcs4(&c, 1), code));
        }
        digits += static_cast<char>(c);
    }
    if (digits.size() % 2 != 0)
        usage_error(expected + QStringLiteral(": it has an odd number of digits."));
    return QByteArray::fromHex(digits).toStdString();
}

Bytes bytes_of_text(const QString &text) {
    // The system could not turn the argument into text: sending its stand-in characters would
    // name another network.
    if (text.contains(QChar::ReplacementCharacter))
        usage_error(QStringLiteral("The network name is not valid text. Give its bytes with "
                                   "--hex, as list --json shows them."));
    return text.toUtf8().toStdString();
}

// join NETWORK: the network's bytes, and the settings that go with them into the frame.
void read_join(const QCommandLineParser &parser, const Options &o, const QString &network,
               Request &request) {
    request.network = parser.isSet(o.hex) ? bytes_of_hex(network) : bytes_of_text(network);
    refuse_unframeable_network_name(request.network);
    request.period = parser.value(o.period).toUtf8().toStdString();
    refuse_frame_breaking_bytes(request.period, "The period");
    if (parser.isSet(o.password_file))
        request.password_file = parser.value(o.password_file);
    request.answer_timeout = seconds_of(parser, o.timeout, request.answer_timeout);
    request.all = parser.isSet(o.all_sensors);
    request.watch = parser.isSet(o.watch);
    if (request.watch && !request.all)
        usage_error("--watch goes with --all: join --all --watch.");
    if (request.all && request.port)
        usage_error("--all and --port do not go together: --all looks at every port.");
    if (request.json && !request.all)
        usage_error("--json goes with join only with --all.");
    request.details = parser.isSet(o.details);
    if (request.details && request.all)
        usage_error("--details goes with join of one sensor, not with --all.");
    request.json_lines = parser.isSet(o.json_lines);
    if (request.json_lines && !request.all)
        usage_error("--json-lines goes with join --all.");
    if (request.json_lines && request.json)
        usage_error("--json and --json-lines do not go together: --json prints one array at the "
                    "end, --json-lines a line as each answer comes.");
    if (request.watch && !parser.isSet(o.find_timeout))
        request.find_timeout = kWatchFindTimeout;
}

// One row a command. The options every command takes (--port, --device-dir) are in no row; an
// option that some row names is refused by the commands whose rows do not name it, rather than
// silently ignored.
struct CommandRow {
    const char *name;
    const char *argument; // the one word it takes after its name, as the help writes it; or none
    QStringList options;  // by their names
    CommandHandler run;
    const char *help; // its paragraph under "Commands:" in the help
    // With an argument: how it is read, and what is said when it is missing or not alone.
    void (*read)(const QCommandLineParser &, const Options &, const QString &, Request &) = nullptr;
    const char *missing = nullptr;
    const char *too_many = nullptr;
};

const CommandRow kCommands[] = {
    {"list",
     nullptr,
     {"json", "find-timeout"},
     list_networks,
     "Print the Wi-Fi networks the sensor sees, one per line, drawn as the set-up window draws "
     "them: bytes that are not text show as \\xHH, characters that would draw as nothing or turn "
     "the text around (and a space at either end) as \\u{HHHH}, and a backslash as \\\\."},
    {"join",
     "NETWORK",
     {"hex", "period", "password-file", "timeout", "details", "find-timeout", "all", "watch",
      "json", "json-lines"},
     join_network,
     "Send the network, its password and the update period to the sensor, then wait until it "
     "has joined the network. NETWORK is the name as text, sent as UTF-8; for a name drawn with "
     "an escape, give its bytes with --hex (the \"hex\" of list --json). With --all, every sensor "
     "that answers is set up at once.",
     read_join,
     "join needs the network: join NETWORK.",
     "join takes one network; put a name with spaces in quotes: join \"My Wi-Fi\"."},
    // ports tries each port once: there is no time to look for.
    {"ports",
     nullptr,
     {"json", "sys-dir"},
     report_ports,
     "When the sensor is not found: try every serial port once, in the order the search takes "
     "them, and say what each did: the sensor answered, silent, another answer, in use by "
     "another program, permission denied, or could not be opened and why; the adapter behind "
     "each where the system names it, then what else the system shows: an adapter without a "
     "port, the program that holds a port, what would grant access."},
};

// A command as the help and the messages name it: "join NETWORK".
QString usage_of(const CommandRow &command) {
    QString usage = QLatin1String(command.name);
    if (command.argument)
        usage += QLatin1Char(' ') + QLatin1String(command.argument);
    return usage;
}

// Every command as the help writes it, in the table's order.
QStringList every_usage() {
    QStringList usages;
    for (const CommandRow &command : kCommands)
        usages << usage_of(command);
    return usages;
}

// The commands as a sentence names them: "list, join NETWORK or ports".
QString every_command() {
    QStringList usages = every_usage();
    const QString last = usages.takeLast();
    return usages.isEmpty() ? last
                            : usages.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// `text` cut into lines of at most `width` characters at its spaces.
QStringList wrapped(const QString &text, qsizetype width) {
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '))) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return lines << line;
}

// The help's list of commands, each usage in a column of its own and its paragraph beside it,
// within the 78 columns of the help's other paragraphs.
QString commands_help() {
    constexpr qsizetype kHelpWidth = 78;
    constexpr qsizetype kIndent = 2;
    qsizetype column = 0;
    for (const CommandRow &command : kCommands)
        column = std::max(column, usage_of(command).size() + 2);
    const QString hanging(kIndent + column, QLatin1Char(' '));
    QString help = QStringLiteral("Commands:");
    for (const CommandRow &command : kCommands) {
        const QStringList lines =
            wrapped(QString::fromUtf8(command.help), kHelpWidth - kIndent - column);
        help += QLatin1Char('\n') + QString(kIndent, QLatin1Char(' ')) +
                usage_of(command).leftJustified(column) + lines.join(QLatin1Char('\n') + hanging);
    }
    return help;
}

const CommandRow &command_named(const QString &name) {
    for (const CommandRow &command : kCommands)
        if (name == QLatin1String(command.name))
            return command;
    usage_error(QStringLiteral("There is no command \"%1\": use %2.").arg(name, every_command()));
}

bool some_command_takes(const QString &option) {
    return std::any_of(
        std::begin(kCommands), std::end(kCommands),
        [&option](const CommandRow &command) { return command.options.contains(option); });
}

void refuse_options_not_taken(const QCommandLineParser &parser, const Options &o,
                              const CommandRow &command) {
    for (const QCommandLineOption &option : o.all()) {
        const QString name = option.names().constFirst();
        if (parser.isSet(option) && some_command_takes(name) && !command.options.contains(name))
            usage_error(
                QStringLiteral("--%1 does not go with %2.").arg(name, QLatin1String(command.name)));
    }
}

void refuse_wrong_argument_count(const CommandRow &command, const QStringList &arguments) {
    if (!command.argument && !arguments.isEmpty())
        usage_error(QStringLiteral("%1 takes nothing more, not \"%2\".")
                        .arg(QLatin1String(command.name), arguments.constFirst()));
    if (command.argument && arguments.size() != 1)
        usage_error(QString::fromUtf8(arguments.isEmpty() ? command.missing : command.too_many));
}

} // namespace

std::optional<Request> read_command_line(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kIntro) + QStringLiteral("\n\n") +
                                     commands_help() + QStringLiteral("\n\n") +
                                     QString::fromUtf8(kAfterCommands));
    Options o;
    parser.addOptions(o.all());
    // Qt cuts a name wider than the options' column in the middle of a word: the row names the
    // argument in a word, and the usage line gives its whole syntax.
    parser.addPositionalArgument("command", every_command() + QStringLiteral(", as above."),
                                 every_usage().join(QStringLiteral(" | ")));

    if (!parser.parse(arguments))
        usage_error(parser.errorText());
    if (parser.isSet(o.help)) {
        std::cout << parser.helpText().toStdString() << help_epilog(system_terms(kThisSystem));
        return std::nullopt;
    }
    if (parser.isSet(o.version)) {
        std::cout << QCoreApplication::applicationName().toStdString() << " "
                  << QCoreApplication::applicationVersion().toStdString() << "\n";
        return std::nullopt;
    }
    if (parser.isSet(o.password))
        usage_error("The password is never taken from the command line, where other users can "
                    "read it: give it with --password-file FILE or on standard input.");

    if (parser.isSet(o.port) && parser.isSet(o.device_dir))
        usage_error("--port and --device-dir do not go together: --port names the port itself.");
    Request request;
    if (parser.isSet(o.port))
        request.port = parser.value(o.port);
    // Encoded here once, as the system names its files: the link and the help take bytes.
    if (parser.isSet(o.device_dir))
        request.dirs.dev = QFile::encodeName(parser.value(o.device_dir)).toStdString();
    request.find_timeout = seconds_of(parser, o.find_timeout, request.find_timeout);
    if (parser.isSet(o.sys_dir))
        request.dirs.sys = QFile::encodeName(parser.value(o.sys_dir)).toStdString();

    const QStringList words = parser.positionalArguments();
    if (words.isEmpty())
        usage_error(QStringLiteral("Say what to do: %1.").arg(every_command()));
    const CommandRow &command = command_named(words.constFirst());
    refuse_wrong_argument_count(command, words.mid(1));
    refuse_options_not_taken(parser, o, command);
    request.command = command.run;
    request.json = parser.isSet(o.json);
    if (command.read)
        command.read(parser, o, words.value(1), request);
    return request;
}

std::string seconds_text(milliseconds time) {
    return QString::number(static_cast<double>(time.count()) / 1000).toStdString() + " s";
}
