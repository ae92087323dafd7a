#pragma once

#include <QApplication>

namespace tellhaven {

// Widgets and local sockets need an application object; the first test that asks makes the one
// that lives for the whole run.
inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "tellhaven_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

}  // namespace tellhaven
