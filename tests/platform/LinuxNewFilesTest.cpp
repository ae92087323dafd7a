/*
 * Tests LinuxNewFiles.create in a temporary folder: the file must appear whole with the mode the
 * umask allows, never replace or follow anything already under its name, and leave nothing behind
 * when writing fails. The suite runs once per Lacks setting, so each way of creating the file
 * keeps the same promises.
 */
#include "platform/linux/LinuxNewFiles.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace tellhaven;

namespace {

using Outcome = NewFiles::Outcome;

struct Way {
    const char* name;
    // The file system operations the LinuxNewFiles under test must do without.
    LinuxNewFiles::Lacks lacks;
};

void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }

// Each way a file system may allow: the same promises hold for all.
class LinuxNewFilesTest : public ::testing::TestWithParam<Way> {
protected:
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    QStringList everything() const {
        // Hidden and system entries are listed too, so a leftover temporary file would show.
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    static QByteArray contentOf(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }

    QTemporaryDir folder;
    // Built after folder, as members initialize in declaration order, from the case's Lacks.
    LinuxNewFiles files{GetParam().lacks};
};

TEST_P(LinuxNewFilesTest, MakesTheFileWholeWithAnOrdinaryMode) {
    // An ordinary 0666 file under umask 027 comes out 0640; the old mask goes back at once because
    // the umask is process-wide.
    const mode_t before = umask(027);
    const NewFiles::Result result = files.create(path("Standup.txt"), "Grüße\n");
    umask(before);

    EXPECT_EQ(result.outcome, Outcome::created) << result.error.toStdString();
    EXPECT_EQ(contentOf(path("Standup.txt")), "Grüße\n");
    EXPECT_EQ(everything(), QStringList{"Standup.txt"});
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(path("Standup.txt")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_P(LinuxNewFilesTest, NeverTakesTheNameOfAnythingThere) {
    QFile existing(path("file.txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("theirs");
    existing.close();
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.txt"));
    // A symbolic link to a missing target: creating through it would make nowhere, which is
    // checked below not to exist.
    ASSERT_TRUE(QFile::link(path("nowhere"), path("dangling.txt")));

    for (const char* name : {"file.txt", "folder.txt", "dangling.txt"})
        EXPECT_EQ(files.create(path(name), "ours").outcome, Outcome::taken) << name;
    EXPECT_EQ(contentOf(path("file.txt")), "theirs");
    EXPECT_FALSE(QFileInfo::exists(path("nowhere")));
    EXPECT_EQ(everything(), (QStringList{"dangling.txt", "file.txt", "folder.txt"}));
}

TEST_P(LinuxNewFilesTest, AFailedWriteLeavesNothingBehind) {
    const NewFiles::Result missing = files.create(path("no such folder/Standup.txt"), "text");
    EXPECT_EQ(missing.outcome, Outcome::failed);
    EXPECT_EQ(missing.error, "No such file or directory");

    // A file size limit makes the write itself fail half-way, as a full disk would.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Ignoring SIGXFSZ makes the over-limit write fail with an error instead of ending the
    // process; limit and handler are restored before any expectation runs.
    const auto signalBefore = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const NewFiles::Result tooLarge = files.create(path("Standup.txt"), QByteArray(10000, 'x'));
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signalBefore);

    EXPECT_EQ(tooLarge.outcome, Outcome::failed);
    EXPECT_EQ(tooLarge.error, "File too large");
    // An empty listing means no partial or temporary file stays after the failure.
    EXPECT_EQ(everything(), QStringList{});
}

// hardLink lacks only renaming without replacing; exclusiveCreate lacks hard links as well.
INSTANTIATE_TEST_SUITE_P(Ways, LinuxNewFilesTest,
                         ::testing::Values(Way{"renameWithoutReplacing", {}},
                                           Way{"hardLink", {.renameNoReplace = true}},
                                           Way{"exclusiveCreate", {.renameNoReplace = true, .hardLinks = true}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
