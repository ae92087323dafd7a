/*
 * Tests XdgAutostartLoginItem under a temporary folder. register_ writes a desktop entry named
 * after the application into the autostart folder, creating the folder if needed, and unregister
 * deletes that entry. Both succeed when repeated. status reports enabled only when the entry
 * exists and its [Desktop Entry] group neither hides nor disables it. A parameterized test starts
 * the written entry with "gio launch" from awkward install paths and reads back, through a FIFO,
 * the exact path that was run. The entry must also pass desktop-file-validate. execValue's
 * escaping is checked on its own.
 */
#include "platform/linux/XdgAutostartLoginItem.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tellhaven;
using Status = LoginItem::Status;

namespace {

class XdgAutostartLoginItemTest : public ::testing::Test {
protected:
    QString autostart() const { return home.filePath("config/autostart"); }
    QString entryText() const {
        QFile entry(item.entryPath());
        // "(none)" tells a missing entry apart from an empty one.
        return entry.open(QIODevice::ReadOnly) ? QString::fromUtf8(entry.readAll()) : QStringLiteral("(none)");
    }
    void writeEntry(const QString& text) {
        QDir().mkpath(autostart());
        QFile entry(item.entryPath());
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(text.toUtf8());
    }

    QTemporaryDir home;
    // Declared after `home` because members are built in order and autostart() reads `home`.
    XdgAutostartLoginItem item{autostart(), "/usr/bin/tellhaven"};
};

TEST_F(XdgAutostartLoginItemTest, OnWritesTheEntryAndOffRemovesIt) {
    EXPECT_EQ(item.status(), Status::notRegistered);

    // Succeeds even though config/autostart does not exist yet, so register_ creates the folder
    // itself.
    ASSERT_TRUE(item.register_());
    EXPECT_EQ(item.entryPath(), autostart() + "/com.ardenwick.tellhaven.desktop");
    EXPECT_EQ(entryText(), "[Desktop Entry]\n"
                           "Type=Application\n"
                           "Name=Tellhaven\n"
                           "Exec=\"/usr/bin/tellhaven\"\n"
                           "X-GNOME-Autostart-enabled=true\n");
    EXPECT_EQ(item.status(), Status::enabled);
    EXPECT_TRUE(item.register_()) << "registering twice";

    ASSERT_TRUE(item.unregister());
    EXPECT_FALSE(QFile::exists(item.entryPath()));
    EXPECT_EQ(item.status(), Status::notRegistered);
    EXPECT_TRUE(item.unregister()) << "unregistering with no entry";
}

TEST_F(XdgAutostartLoginItemTest, AnEntryThatHidesOrDisablesItselfIsNotEnabled) {
    struct Case {
        const char* lines;
        Status status;
    };
    for (const Case& c : {
             Case{"Exec=tellhaven\n", Status::enabled},
             Case{"Exec=tellhaven\nHidden=true\n", Status::notRegistered},
             Case{"Exec=tellhaven\nHidden = true\n", Status::notRegistered},
             Case{"Exec=tellhaven\nX-GNOME-Autostart-enabled=false\n", Status::notRegistered},
             Case{"Exec=tellhaven\nHidden=false\nX-GNOME-Autostart-enabled=true\n", Status::enabled},
             // Only the entry's own group counts.
             Case{"Exec=tellhaven\n[Desktop Action quiet]\nHidden=true\n", Status::enabled},
         }) {
        // Each case overwrites the entry the previous case wrote.
        writeEntry(QStringLiteral("[Desktop Entry]\nType=Application\n") + c.lines);
        EXPECT_EQ(item.status(), c.status) << c.lines;
    }
}

TEST_F(XdgAutostartLoginItemTest, ARefusedWriteIsFalse) {
    // A plain file where the folder belongs: refused also to root, whom permissions do not stop.
    QDir().mkpath(home.filePath("config"));
    // A plain file at the folder's path makes creating the folder fail, whatever the user's
    // permissions.
    QFile blocker(autostart());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_FALSE(item.register_());
    EXPECT_EQ(item.status(), Status::notRegistered);
}

// What the desktop starts for the entry: a script at `folder` inside a fresh folder, which
// writes the path it was started by into a pipe that the test reads.
class AutostartLaunch {
public:
    explicit AutostartLaunch(const QString& folder) {
        script_ = root_.filePath(folder + "/tellhaven");
        pipe_ = root_.filePath("started");
        QDir().mkpath(root_.filePath(folder));
        QFile file(script_);
        file.open(QIODevice::WriteOnly);
        // The script writes $0, the path it was started by, into the FIFO; the FIFO path is
        // single-quoted inside the script.
        file.write("#!/bin/sh\nprintf '%s' \"$0\" > '" + pipe_.toUtf8() + "'\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ::mkfifo(QFile::encodeName(pipe_).constData(), 0600);
    }
    const QString& script() const { return script_; }

    // The path the entry started the script by; empty when it did not start it.
    QString launch(const QString& entry) {
        // Opening the read end non-blocking succeeds before any writer exists, so the open does
        // not wait for gio to start the script.
        const int reader = ::open(QFile::encodeName(pipe_).constData(), O_RDONLY | O_NONBLOCK);
        QProcess gio;
        gio.start("gio", {"launch", entry});
        // If gio fails or times out, the empty result means the script was not started.
        if (!gio.waitForFinished() || gio.exitCode() != 0) {
            ::close(reader);
            return {};
        }
        // The script runs detached from gio; this bounds the wait for a script that never writes.
        QByteArray started;
        pollfd ready{reader, POLLIN, 0};
        // Each round waits up to ten seconds for data; a read of 0 means the script closed its
        // end, and the loop stops.
        while (::poll(&ready, 1, 10000) > 0) {
            char buffer[4096];
            const ssize_t n = ::read(reader, buffer, sizeof buffer);
            if (n <= 0) break;
            started.append(buffer, n);
        }
        ::close(reader);
        return QFile::decodeName(started);
    }

private:
    QTemporaryDir root_;
    QString script_;
    QString pipe_;
};

struct ExecCase {
    const char* name;
    QString folder;
    // Lets gtest print a case by its name in failure messages.
    friend void PrintTo(const ExecCase& c, std::ostream* out) { *out << c.name; }
};

class AutostartExecTest : public ::testing::TestWithParam<ExecCase> {};

TEST_P(AutostartExecTest, TheDesktopStartsExactlyThisExecutable) {
    AutostartLaunch launch(GetParam().folder);
    QTemporaryDir config;
    XdgAutostartLoginItem item(config.filePath("autostart"), launch.script());
    ASSERT_TRUE(item.register_());

    // Matching the path exactly shows that the Exec quoting brought every character through to the
    // shell unchanged.
    EXPECT_EQ(launch.launch(item.entryPath()), launch.script());
    QProcess validate;
    validate.start("desktop-file-validate", {item.entryPath()});
    ASSERT_TRUE(validate.waitForFinished());
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
}

// Each folder name holds characters that Exec parsing or a shell would treat specially, such as
// quotes, backslashes, $HOME, backticks, operators and a newline; each must reach the script
// literally.
INSTANTIATE_TEST_SUITE_P(Paths, AutostartExecTest,
                         ::testing::Values(ExecCase{"plain", "bin"}, ExecCase{"spaces", "My Apps/bin"},
                                           ExecCase{"doubleQuote", "say \"hi\""}, ExecCase{"singleQuote", "it's"},
                                           ExecCase{"backslash", "back\\slash\\"}, ExecCase{"home", "$HOME"},
                                           ExecCase{"backticks", "`id`"}, ExecCase{"shellOperators", "a;b&c|d"},
                                           ExecCase{"newlineAndTab", "two\nlines\tand tab"},
                                           ExecCase{"everything", "a b\"c$HOME`x`;&|'\\z"}),
                         [](const auto& info) { return std::string(info.param.name); });

// execValue puts the path in double quotes, escapes quotes, backquotes, dollar signs and
// backslashes for the Exec rules, then doubles backslashes again for the string. For example, /say
// "hi" first becomes \"hi\", and then \\"hi\\". A percent sign is doubled so it is not read as a
// field code, and newline, tab and return are written as escapes.
TEST(AutostartExecValue, EscapesForTheExecRulesThenForTheString) {
    struct Case {
        QString program;
        QString value;
    };
    for (const Case& c : {
             Case{"/opt/Tellhaven/tellhaven", R"("/opt/Tellhaven/tellhaven")"},
             Case{"/a b/c", R"("/a b/c")"},
             Case{R"(/say "hi")", R"("/say \\"hi\\"")"},
             Case{"/$HOME/`id`", R"("/\\$HOME/\\`id\\`")"},
             Case{R"(/back\slash)", R"("/back\\\\slash")"},
             // GLib starts no program whose path holds a "%", so this one is only written.
             Case{"/100%/tellhaven", R"("/100%%/tellhaven")"},
             Case{"/%u/tellhaven", R"("/%%u/tellhaven")"},
             Case{"/two\nlines\tand\rreturn", R"("/two\nlines\tand\rreturn")"},
         })
        EXPECT_EQ(XdgAutostartLoginItem::execValue(c.program), c.value);
}

}  // namespace
