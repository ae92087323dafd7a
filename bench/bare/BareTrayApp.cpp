// The yardstick for the panel benchmark: a Qt Widgets tray application that does nothing but
// wake every 0.7 s, as a small utility sitting in the tray does.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap dot(16, 16);
    dot.fill(Qt::red);
    QSystemTrayIcon tray{QIcon(dot)};
    // Without a tray on the display there is nothing to show; the timer runs all the same.
    if (QSystemTrayIcon::isSystemTrayAvailable()) tray.show();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { tray.setToolTip(QString::number(++ticks)); });
    timer.start(700);
    return app.exec();
}
