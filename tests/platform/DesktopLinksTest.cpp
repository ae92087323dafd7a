/*
 * Checks how DesktopLinks routes a link. Links of the x-apple.systempreferences scheme become a
 * desktop settings program started with a pane argument. Web pages go to the URL handler. The
 * three callbacks passed in look up a program, start one and open a URL. Here they only record
 * what they are asked, so nothing actually runs.
 */
#include "platform/linux/DesktopLinks.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

struct LinkCase {
    const char* name;
    const char* link;
    // Programs the lookup finds; each resolves to /usr/bin/ plus its name.
    QStringList installed;
    // The program started with its arguments, or the link handed to the URL handler; empty: neither.
    QString started;
    QString opened;
};

class DesktopLinksTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(DesktopLinksTest, SettingsPanesGoToTheDesktopsSettingsAndPagesToTheBrowser) {
    const LinkCase& c = GetParam();
    QStringList started;
    QStringList opened;
    DesktopLinks links({
        [&](const QString& program) { return c.installed.contains(program) ? "/usr/bin/" + program : QString(); },
        [&](const QString& program, const QStringList& arguments) { started << program + " " + arguments.join(' '); },
        [&](const QUrl& url) { opened << url.toString(); },
    });

    links.open(QUrl(c.link));

    // An empty expectation means no call at all, rather than one call with empty text.
    EXPECT_EQ(started, c.started.isEmpty() ? QStringList() : QStringList{c.started});
    EXPECT_EQ(opened, c.opened.isEmpty() ? QStringList() : QStringList{c.opened});
}

const char* microphone = "x-apple.systempreferences:com.apple.preference.security?Privacy_Microphone";
const char* notifications = "x-apple.systempreferences:com.apple.Notifications-Settings.extension";
// With both programs present, the 'GNOME first' case shows gnome-control-center is chosen over
// systemsettings.
const QStringList both{"gnome-control-center", "systemsettings"};

// Accessibility, calendars and a link with no pane start nothing and open nothing, even with both
// programs installed. An https page always goes to the URL handler.
INSTANTIATE_TEST_SUITE_P(
    Platform, DesktopLinksTest,
    ::testing::Values(
        LinkCase{"microphone on GNOME", microphone, {"gnome-control-center"},
                 "/usr/bin/gnome-control-center microphone", {}},
        LinkCase{"microphone on Plasma", microphone, {"systemsettings"}, "/usr/bin/systemsettings kcm_pulseaudio", {}},
        LinkCase{"GNOME first", microphone, both, "/usr/bin/gnome-control-center microphone", {}},
        LinkCase{"microphone without settings", microphone, {}, {}, {}},
        LinkCase{"notifications", notifications, {"gnome-control-center"},
                 "/usr/bin/gnome-control-center notifications", {}},
        LinkCase{"accessibility has no pane here",
                 "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility", both, {}, {}},
        LinkCase{"calendars have no pane here",
                 "x-apple.systempreferences:com.apple.preference.security?Privacy_Calendars", both, {}, {}},
        LinkCase{"an unknown pane", "x-apple.systempreferences:com.apple.preference.security", both, {}, {}},
        LinkCase{"a web page", "https://example.com/tellhaven/support.html", both, {},
                 "https://example.com/tellhaven/support.html"}),
    [](const ::testing::TestParamInfo<LinkCase>& info) {
        std::string name;
        // Keeps letters and digits only, so 'microphone on GNOME' becomes microphoneonGNOME. The
        // unsigned char cast keeps isalnum defined for bytes above 127.
        for (char ch : std::string(info.param.name))
            if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
        return name;
    });

}  // namespace
