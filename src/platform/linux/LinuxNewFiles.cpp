/*
 * Creates a file with the given content only when its path is free, and reports created, taken, or
 * failed with the system's message. The content is written, given the ordinary mode and synced in
 * a temporary file, which then takes the path by a no-replace rename or a hard link. When neither
 * is supported, the file is opened with O_EXCL and written in place. Each way removes what it
 * wrote when a step fails.
 */
#include "platform/linux/LinuxNewFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tellhaven {

namespace {

NewFiles::Result created() { return {NewFiles::Outcome::created, {}}; }
NewFiles::Result taken() { return {NewFiles::Outcome::taken, {}}; }
NewFiles::Result failed(int error) {
    return {NewFiles::Outcome::failed, QString::fromStdString(std::generic_category().message(error))};
}

// The mode an ordinary new file gets: everyone's read and write, less the process's umask, which
// is read without setting it, since other threads create files too.
mode_t ordinaryMode() {
    // 022 stands when /proc/self/status can't be read or has no readable Umask line.
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:")) continue;
            bool ok = false;
            // The value after "Umask:" is octal, such as "0022".
            const uint read = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok) mask = static_cast<mode_t>(read);
        }
    }
    // For example, a umask of 0027 gives 0666 & ~0027 = 0640.
    return 0666 & ~mask;
}

bool writeAll(int fd, const QByteArray& content) {
    const char* data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<std::size_t>(left));
        if (written < 0) {
            // A write interrupted before it wrote anything is simply retried.
            if (errno == EINTR) continue;
            return false;
        }
        // A partial write moves on past the bytes written and loops for the rest.
        data += written;
        left -= written;
    }
    return true;
}

// Writes, flushes and closes; on failure the errno of the first step that failed.
int finish(int fd, const QByteArray& content) {
    int error = 0;
    // mkostemp makes files with mode 0600, so fchmod gives the ordinary mode; fsync puts the
    // content on disk before the name appears. The || stops at the first failing step, so errno is
    // that step's.
    if (!writeAll(fd, content) || fchmod(fd, ordinaryMode()) != 0 || fsync(fd) != 0) error = errno;
    // close runs even after a failure, so the descriptor isn't left open; its error counts only
    // when nothing failed before.
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

// These errors mean the call or file system doesn't support the way tried, so the next way is
// taken instead of failing.
bool lacksRenameNoReplace(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }
bool lacksHardLinks(int error) { return error == EPERM || error == ENOSYS || error == EOPNOTSUPP; }

NewFiles::Result createExclusively(const QByteArray& target, const QByteArray& content) {
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ordinaryMode());
    // EEXIST means the name was already taken.
    if (fd < 0) return errno == EEXIST ? taken() : failed(errno);
    if (const int error = finish(fd, content)) {
        // The file is ours alone: it was made by this call.
        ::unlink(target.constData());
        return failed(error);
    }
    return created();
}

}  // namespace

NewFiles::Result LinuxNewFiles::create(const QString& path, const QByteArray& content) {
    const QByteArray target = QFile::encodeName(path);
    if (lacks_.renameNoReplace && lacks_.hardLinks) return createExclusively(target, content);
    // The temporary sits in the target's folder, so rename and link stay on one file system;
    // mkostemp replaces the six X's.
    QByteArray temporary = QFile::encodeName(QFileInfo(path).absolutePath()) + "/.tellhaven-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return failed(errno);
    if (const int error = finish(fd, content)) {
        ::unlink(temporary.constData());
        return failed(error);
    }

    if (!lacks_.renameNoReplace) {
        // RENAME_NOREPLACE fails with EEXIST instead of replacing a file already at the target.
        if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
            return created();
        const int error = errno;
        if (!lacksRenameNoReplace(error)) {
            ::unlink(temporary.constData());
            return error == EEXIST ? taken() : failed(error);
        }
    }
    if (!lacks_.hardLinks) {
        const int linked = ::link(temporary.constData(), target.constData());
        // errno is saved before unlink, which could change it; the temporary goes either way,
        // since on success the content stays under the target's name.
        const int error = errno;
        ::unlink(temporary.constData());
        if (linked == 0) return created();
        if (!lacksHardLinks(error)) return error == EEXIST ? taken() : failed(error);
    } else {
        ::unlink(temporary.constData());
    }
    // Reached when neither way is supported at run time; the temporary is already gone and the
    // content is written again directly.
    return createExclusively(target, content);
}

}  // namespace tellhaven
