#include "platform/linux/DisplayCheck.h"

#include <X11/Xlib.h>

#include <cstring>

namespace tellhaven {

DisplayCheck DisplayCheck::ofProcess(int argc, char** argv) {
    DisplayCheck check{qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY")};
    // Qt takes the command line's choice over the environment's, with one dash or two.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            check.platform = argv[i + 1];
    return check;
}

std::optional<std::string> DisplayCheck::problem() const {
    const std::string lead = "Tellhaven needs a graphical desktop session: ";
    // A platform may carry options after a colon, as in "xcb:nograb".
    if (!platform.isEmpty() && platform != "xcb" && !platform.startsWith("xcb:")) return std::nullopt;
    if (display.isEmpty()) return lead + "no X11 display was found (DISPLAY is not set).";
    Display* opened = XOpenDisplay(display.constData());
    if (!opened) return lead + "the X11 display " + display.toStdString() + " could not be opened.";
    XCloseDisplay(opened);
    return std::nullopt;
}

}  // namespace tellhaven
