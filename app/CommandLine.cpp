/*
 * Settles the command line in the constructor: it prints help or the version, reports a misuse, or
 * keeps the file to open. Each outcome that ends the program sets exitCode_, and leaving it unset
 * is what lets the window start.
 */
#include "CommandLine.h"

#include "ExitStatus.h"
#include "StandardOutput.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr const char* Program = "kelvane";

// Qt's own options, which QApplication takes out of the command line later: accepted, not listed.
void acceptQtOptions(QCommandLineParser& parser) {
    // These take a value. Were that not declared, "-platform offscreen song.txt" would count as
    // two files and be refused.
    for (const char* name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
          "qwindowicon", "qwindowtitle", "session", "display", "style", "stylesheet"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    // These are plain switches; declared with a value, they would swallow the FILE after them.
    for (const char* name : {"reverse", "widgetcount"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

int misuse(const QString& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", Program, message.toLocal8Bit().constData(), Program);
    return kelvane::cli::ExitMisuse;
}

int print(const QString& text) {
    kelvane::cli::StandardOutput out;
    return kelvane::cli::printAndClose(out, text.toLocal8Bit().toStdString(), Program);
}

} // namespace

// The core application ends with this constructor, which leaves main() free to create the
// toolkit's own, as Qt allows one application object at a time.
CommandLine::CommandLine(int argc, char** argv) {
    // A core application needs no display; the parser takes the program's name from it.
    QCoreApplication reading(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Turn a melody written in numbered musical notation into the C array that an 8051 beeper "
        "plays.\nWith a FILE, the window opens it: a tune in numbered notation, or a MIDI, "
        "MusicXML or RTTTL song to import."));
    // Qt's options are written with one dash; otherwise -platform would be read as a row of
    // one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and exit."));
    parser.addOptions({help, version});
    acceptQtOptions(parser);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The tune or song to open."),
                                 QStringLiteral("[FILE]"));

    // parse() reports errors where process() would exit by itself. Help and version come before
    // the count of files, so "--help a b" still prints help. A status of 0 ends the program too,
    // as startsWindow() asks only whether one is set.
    if (!parser.parse(reading.arguments()))
        exitCode_ = misuse(parser.errorText());
    else if (parser.isSet(help))
        exitCode_ = print(parser.helpText());
    else if (parser.isSet(version))
        exitCode_ =
            print(QStringLiteral("%1 %2\n").arg(QLatin1String(Program), QStringLiteral(KELVANE_VERSION)));
    else if (const QStringList files = parser.positionalArguments(); files.size() > 1)
        exitCode_ = misuse(QStringLiteral("one file at most, not %1").arg(files.size()));
    else if (!files.isEmpty())
        file_ = files.first();
}
