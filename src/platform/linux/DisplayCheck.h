#pragma once

#include <QByteArray>

#include <optional>
#include <string>

namespace tellhaven {

// Whether this session can show Tellhaven's windows, asked before Qt is started: Qt without a
// display aborts with advice about reinstalling the application.
class DisplayCheck {
public:
    // The platform asked for with `-platform` or QT_QPA_PLATFORM, and the DISPLAY, of this process.
    static DisplayCheck ofProcess(int argc, char** argv);

    // The line to print before giving up; none when Qt may start: an X11 display opens, or another
    // platform was asked for, which Qt then reports on itself.
    std::optional<std::string> problem() const;

    QByteArray platform;  // empty: Qt's own choice, X11
    QByteArray display;
};

}  // namespace tellhaven
