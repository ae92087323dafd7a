#pragma once

#include "platform/UpdateFeed.h"
#include "runtime/Runtime.h"

#include <QNetworkAccessManager>

#include <functional>
#include <optional>

class QNetworkRequest;

namespace tellhaven {

// The update feed over HTTPS: a JSON file and its detached Ed25519 signature at the same address
// with ".sig" appended. The JSON is read only after the signature verifies with the built-in key.
// Requests carry only the user agent: no cookies, no cache. Lives on the main thread.
class SignedUpdateFeed final : public UpdateFeed {
public:
    struct Settings {
        QUrl feed;
        QByteArray publicKey;  // 32 bytes
        QString userAgent;     // "Tellhaven/<version>"
    };

    SignedUpdateFeed(Runtime& runtime, Settings settings);

    void fetch(std::function<void(Fetched)> done) override;
    void download(const UpdateRelease& release, const QString& folder, const QString& name,
                  std::function<void(Saved)> done) override;

    // https anywhere; http only to this machine, where a test serves its feed.
    static bool isAllowed(const QUrl& url);
    // `signature` is 64 bytes over the whole of `data`.
    static bool verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);
    // The release a verified feed describes, or why it cannot be used.
    static Fetched read(const QByteArray& json);
    // `name`, or for `n` above 1 the same with " (n)" before its extension.
    static QString numbered(const QString& name, int n);
    // How long the download of an archive of `size` bytes may take in all.
    static Duration downloadTimeLimit(qint64 size);

private:
    // One GET, ended by `whole` after its start and, when set, by `idle` after the last data.
    struct Transfer {
        qint64 maxBytes;
        Duration whole;
        QString tooLong;  // what the user is told when `whole` ends it
        std::optional<Duration> idle;
        // Sees each piece of data; a problem ends the transfer.
        std::function<std::optional<QString>(const QByteArray&)> received;
        // Called once: none when everything arrived.
        std::function<void(std::optional<QString> problem)> done;
    };
    void get(const QUrl& url, Transfer transfer);
    QNetworkRequest request(const QUrl& url) const;

    Runtime& runtime_;
    Settings settings_;
    QNetworkAccessManager network_;
};

}  // namespace tellhaven
