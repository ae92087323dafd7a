#include "platform/linux/SignedUpdateFeed.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <openssl/evp.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>

namespace tellhaven {

namespace {

constexpr qint64 feedLimit = 64 * 1024;
constexpr qint64 signatureSize = 64;
constexpr qint64 keySize = 32;
constexpr double requestTimeOut = 10;
constexpr int maxRedirects = 20;
// A download may take this long to get going, and then must average at least this rate: a
// 30 MB archive has 55 minutes, and a server that drips its bytes is left in the end.
constexpr double downloadStartAllowance = 5 * 60;
constexpr double slowestDownloadRate = 10 * 1024;
// Sizes above this are not exact in the JSON number the feed gives them as.
constexpr double largestExactSize = 9007199254740992.0;

const char* const unreadable = "The update information can't be read.";
const char* const noAnswer = "The update server didn't answer in time.";

// What one GET has come to; shared by the reply's handlers and the time-outs.
struct TransferState {
    std::optional<QString> problem;
    bool completed = false;
    qint64 received = 0;
    int redirects = 0;
    std::optional<TimerId> wholeTimer;
    std::optional<TimerId> idleTimer;
};

enum class Kept { kept, nameTaken, failed };

// Moves the finished file to its name, unless that name holds anything at all: a file, a folder
// or a link, even one pointing nowhere, which a plain rename would replace and a copy would follow.
Kept moveWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return Kept::kept;
    if (errno == EEXIST) return Kept::nameTaken;
    // File systems that cannot refuse to replace in a rename: a hard link never replaces either.
    if (errno != EINVAL && errno != ENOSYS) return Kept::failed;
    if (::link(source.constData(), target.constData()) != 0) return errno == EEXIST ? Kept::nameTaken : Kept::failed;
    ::unlink(source.constData());
    return Kept::kept;
}

}  // namespace

SignedUpdateFeed::SignedUpdateFeed(Runtime& runtime, Settings settings)
    : runtime_(runtime), settings_(std::move(settings)) {}

bool SignedUpdateFeed::isAllowed(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    if (url.scheme() == QStringLiteral("https")) return true;
    return url.scheme() == QStringLiteral("http") && QHostAddress(url.host()).isLoopback();
}

bool SignedUpdateFeed::verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey) {
    if (signature.size() != signatureSize || publicKey.size() != keySize) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(publicKey.constData()), keySize),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!key || !context) return false;
    // Ed25519 hashes the message itself: no digest is named.
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            std::size_t(signature.size()), reinterpret_cast<const unsigned char*>(data.constData()),
                            std::size_t(data.size())) == 1;
}

UpdateFeed::Fetched SignedUpdateFeed::read(const QByteArray& json) {
    const Fetched cannotRead{std::nullopt, QString::fromUtf8(unreadable)};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return cannotRead;
    const QJsonObject feed = document.object();

    UpdateRelease release;
    const QString version = feed.value(QStringLiteral("version")).toString();
    qsizetype versionEnd = 0;
    release.version = QVersionNumber::fromString(version, &versionEnd);
    if (release.version.isNull() || versionEnd != version.size()) return cannotRead;

    const QJsonValue notes = feed.value(QStringLiteral("notes"));
    if (!notes.isString()) return cannotRead;
    release.notes = notes.toString();

    release.url = QUrl(feed.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
    if (!isAllowed(release.url)) return cannotRead;

    static const QRegularExpression sha256Hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    const QString sha256 = feed.value(QStringLiteral("sha256")).toString();
    if (!sha256Hex.match(sha256).hasMatch()) return cannotRead;
    release.sha256 = QByteArray::fromHex(sha256.toLatin1());

    const double size = feed.value(QStringLiteral("size")).toDouble(-1);
    if (size < 1 || size > largestExactSize || std::floor(size) != size) return cannotRead;
    release.size = static_cast<qint64>(size);
    return {release, {}};
}

QString SignedUpdateFeed::numbered(const QString& name, int n) {
    if (n <= 1) return name;
    static const QRegularExpression extension(QStringLiteral("(\\.tar)?\\.[A-Za-z0-9]+$"));
    const QRegularExpressionMatch match = extension.match(name);
    const qsizetype at = match.hasMatch() && match.capturedStart() > 0 ? match.capturedStart() : name.size();
    return name.first(at) + QStringLiteral(" (%1)").arg(n) + name.sliced(at);
}

Duration SignedUpdateFeed::downloadTimeLimit(qint64 size) {
    return seconds(downloadStartAllowance + double(size) / slowestDownloadRate);
}

QNetworkRequest SignedUpdateFeed::request(const QUrl& url) const {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, settings_.userAgent);
    // Nothing that tells the server more about who asks: no stored cookies, no cached answer, and
    // no language, which the network layer would otherwise take from the system's locale.
    request.setRawHeader("Accept-Language", "*");
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Each redirect is looked at before it is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    return request;
}

void SignedUpdateFeed::get(const QUrl& url, Transfer transfer) {
    if (!isAllowed(url)) {
        transfer.done(QStringLiteral("The update address isn't a secure one."));
        return;
    }
    QNetworkReply* reply = network_.get(request(url));
    auto state = std::make_shared<TransferState>();
    auto shared = std::make_shared<Transfer>(std::move(transfer));
    Runtime& runtime = runtime_;

    auto complete = [state, shared, reply, &runtime](std::optional<QString> problem) {
        if (state->completed) return;
        state->completed = true;
        for (const auto& timer : {state->wholeTimer, state->idleTimer})
            if (timer) runtime.cancelTimer(*timer);
        reply->deleteLater();
        shared->done(std::move(problem));
    };
    auto fail = [state, reply, complete](const QString& problem) {
        if (state->problem || state->completed) return;
        state->problem = problem;
        reply->abort();
        complete(problem);
    };
    // The time-outs run on the runtime's clock; a reply that is gone by then is left alone.
    auto arm = [&runtime, fail, guard = QPointer<QNetworkReply>(reply)](std::optional<TimerId>& timer, Duration after,
                                                                       const QString& problem) {
        if (timer) runtime.cancelTimer(*timer);
        timer = runtime.schedule(runtime.now() + after, runtime.main(), [guard, fail, problem] {
            if (guard) fail(problem);
        });
    };
    auto armIdle = [state, shared, arm] {
        if (shared->idle) arm(state->idleTimer, *shared->idle, QString::fromUtf8(noAnswer));
    };
    arm(state->wholeTimer, shared->whole, shared->tooLong);
    armIdle();

    // A redirect never lowers the security of the address: only an address on this machine (where
    // a test serves its feed) may send on to another one here.
    const bool local = url.scheme() == QStringLiteral("http");
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, state, fail, local](const QUrl& to) {
        // The network layer's own limit ends a loop as if the last redirect were the answer.
        if (++state->redirects > maxRedirects)
            fail(QStringLiteral("The update server couldn't be reached (it redirects in a loop)."));
        else if (to.scheme() == QStringLiteral("https") || (local && isAllowed(to)))
            emit reply->redirectAllowed();
        else
            fail(QStringLiteral("The update server sent Tellhaven to an address that isn't secure."));
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, shared, fail] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > shared->maxBytes)
            fail(QStringLiteral("The update server sent more than expected."));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, state, shared, fail, armIdle] {
        const QByteArray data = reply->readAll();
        state->received += data.size();
        if (state->received > shared->maxBytes) {
            fail(QStringLiteral("The update server sent more than expected."));
            return;
        }
        if (auto problem = shared->received(data)) {
            fail(*problem);
            return;
        }
        armIdle();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, state, complete] {
        if (state->problem) return;
        if (reply->error() != QNetworkReply::NoError) {
            complete(QStringLiteral("The update server couldn't be reached (%1).").arg(reply->errorString()));
            return;
        }
        // Only a success carries the file; anything else that got this far has no error set.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 200 || status > 299) {
            complete(QStringLiteral("The update server couldn't be reached (HTTP status %1).").arg(status));
            return;
        }
        complete(std::nullopt);
    });
}

void SignedUpdateFeed::fetch(std::function<void(Fetched)> done) {
    auto feed = std::make_shared<QByteArray>();
    auto signature = std::make_shared<QByteArray>();
    QUrl signatureUrl = settings_.feed;
    signatureUrl.setPath(settings_.feed.path() + QStringLiteral(".sig"));
    auto collect = [](std::shared_ptr<QByteArray> into) {
        return [into](const QByteArray& data) -> std::optional<QString> {
            into->append(data);
            return std::nullopt;
        };
    };
    auto checkAndRead = [this, feed, signature, done](std::optional<QString> problem) {
        if (problem) return done({std::nullopt, *problem});
        if (!verify(*feed, *signature, settings_.publicKey))
            return done({std::nullopt, QStringLiteral("The update information isn't signed by Tellhaven's developer.")});
        done(read(*feed));
    };
    const Duration answerTime = seconds(requestTimeOut);
    const QString late = QString::fromUtf8(noAnswer);
    get(settings_.feed,
        {feedLimit, answerTime, late, std::nullopt, collect(feed),
         [this, signatureUrl, signature, collect, checkAndRead, done, answerTime, late](std::optional<QString> problem) {
             if (problem) return done({std::nullopt, *problem});
             get(signatureUrl, {signatureSize, answerTime, late, std::nullopt, collect(signature), checkAndRead});
         }});
}

void SignedUpdateFeed::download(const UpdateRelease& release, const QString& folder, const QString& name,
                                std::function<void(Saved)> done) {
    QDir().mkpath(folder);
    // Hidden and removed unless it is proven to be the release.
    auto file = std::make_shared<QTemporaryFile>(QDir(folder).filePath(QStringLiteral(".tellhaven-XXXXXX.part")));
    if (!file->open()) {
        done({std::nullopt, QStringLiteral("Tellhaven can't write to %1.").arg(QDir::toNativeSeparators(folder))});
        return;
    }
    auto hash = std::make_shared<QCryptographicHash>(QCryptographicHash::Sha256);
    auto write = [file, hash](const QByteArray& data) -> std::optional<QString> {
        if (file->write(data) != data.size()) return QStringLiteral("The file couldn't be written.");
        hash->addData(data);
        return std::nullopt;
    };
    auto keep = [file, hash, release, folder, name, done](std::optional<QString> problem) {
        // Gone before anyone hears of the failure.
        auto discard = [&file, &done](const QString& why) {
            file->remove();
            done({std::nullopt, why});
        };
        if (problem) return discard(*problem);
        if (!file->flush() || file->size() != release.size || hash->result() != release.sha256)
            return discard(QStringLiteral("The download doesn't match the update information."));
        file->close();
        for (int n = 1; n <= 99; ++n) {
            const QString path = QDir(folder).filePath(numbered(name, n));
            switch (moveWithoutReplacing(file->fileName(), path)) {
            case Kept::kept:
                file->setAutoRemove(false);
                return done({path, {}});
            case Kept::nameTaken:
                continue;
            case Kept::failed:
                return discard(QStringLiteral("The file couldn't be saved."));
            }
        }
        discard(QStringLiteral("Downloads already holds files of that name."));
    };
    get(release.url, {release.size, downloadTimeLimit(release.size), QStringLiteral("The download took too long."),
                      seconds(requestTimeOut), write, keep});
}

}  // namespace tellhaven
