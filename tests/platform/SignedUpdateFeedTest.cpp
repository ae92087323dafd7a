/*
 * Tests the static parts of SignedUpdateFeed: Ed25519 verification of a feed against a raw
 * signature and public key, the rule for which feed addresses may be fetched, parsing of the JSON
 * release record, and numbering of a download name that is already taken. Each test builds its
 * inputs in place, with fresh key pairs from Ed25519KeyPair. The parsing tests expect one fixed
 * problem message for every kind of malformed feed.
 */
#include "platform/linux/SignedUpdateFeed.h"
#include "support/Ed25519KeyPair.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

TEST(SignedUpdateFeedVerify, OnlyTheKeysSignatureOverTheWholeFeed) {
    const Ed25519KeyPair key;
    const Ed25519KeyPair stranger;
    // The signature covers these exact bytes, so any change, even one trailing space or one byte
    // fewer, must fail.
    const QByteArray feed = R"({"version": "0.2.0"})";
    const QByteArray signature = key.sign(feed);

    EXPECT_TRUE(SignedUpdateFeed::verify(feed, signature, key.publicKey()));
    EXPECT_FALSE(SignedUpdateFeed::verify(feed, stranger.sign(feed), key.publicKey()));
    EXPECT_FALSE(SignedUpdateFeed::verify(feed + " ", signature, key.publicKey()));
    EXPECT_FALSE(SignedUpdateFeed::verify(feed.chopped(1), signature, key.publicKey()));
    QByteArray flipped = signature;
    // Flipping one bit of one byte keeps the 64-byte signature at the right length, so only the
    // cryptographic check itself can reject it.
    flipped[10] = char(flipped[10] ^ 1);
    EXPECT_FALSE(SignedUpdateFeed::verify(feed, flipped, key.publicKey()));
    // Base64 text of the same signature carries the same information, but it is not the raw bytes
    // verify takes.
    EXPECT_FALSE(SignedUpdateFeed::verify(feed, signature.toBase64(), key.publicKey())) << "a signature as text";
    EXPECT_FALSE(SignedUpdateFeed::verify(feed, {}, key.publicKey()));
    // A public key one byte short of its length is refused rather than read.
    EXPECT_FALSE(SignedUpdateFeed::verify(feed, signature, key.publicKey().chopped(1)));
    EXPECT_FALSE(SignedUpdateFeed::verify(feed, signature, QByteArray(32, '\0')));
}

TEST(SignedUpdateFeedAddresses, HttpsAnywhereHttpOnlyToThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
    };
    for (const Case& c : {
             Case{"https://ardenwick.com/tellhaven/appcast.json", true},
             Case{"http://127.0.0.1:8080/appcast.json", true},
             Case{"http://[::1]:8080/appcast.json", true},
             Case{"http://ardenwick.com/tellhaven/appcast.json", false},
             Case{"http://192.168.1.4/appcast.json", false},
             Case{"ftp://ardenwick.com/appcast.json", false},
             Case{"file:///etc/passwd", false},
             Case{"https:///nohost", false},
             Case{"", false},
         })
        EXPECT_EQ(SignedUpdateFeed::isAllowed(QUrl(c.url)), c.allowed) << c.url;
}

TEST(SignedUpdateFeedRead, AFeedWithEveryFieldInItsFormIsARelease) {
    const QByteArray sha = QByteArray(64, 'a');
    // The sha256 field is 64 hex digits, so "a" repeated decodes to 32 bytes of 0xaa, as checked
    // below. The version 0.10.2 also shows a two-digit component read as a number.
    const auto fetched = SignedUpdateFeed::read(R"({"version": "0.10.2", "notes": "Faster <b>naming</b>.",
        "url": "https://ardenwick.com/d/Tellhaven-0.10.2.tar.gz", "sha256": ")" + sha + R"(", "size": 1048576})");

    ASSERT_TRUE(fetched.release) << fetched.problem.toStdString();
    EXPECT_EQ(fetched.release->version, QVersionNumber(0, 10, 2));
    // Notes are kept exactly as given, markup included.
    EXPECT_EQ(fetched.release->notes, "Faster <b>naming</b>.");
    EXPECT_EQ(fetched.release->url, QUrl("https://ardenwick.com/d/Tellhaven-0.10.2.tar.gz"));
    EXPECT_EQ(fetched.release->sha256, QByteArray(32, char(0xaa)));
    EXPECT_EQ(fetched.release->size, 1048576);
}

TEST(SignedUpdateFeedRead, AnythingElseCannotBeRead) {
    // The %1 placeholder is filled with a valid hash later, so each case alters one field of an
    // otherwise valid feed. Cases about the hash fill %1 themselves.
    const QString good =
        R"({"version": "0.2.0", "notes": "", "url": "https://ardenwick.com/a.tar.gz", "sha256": "%1", "size": 10})";
    const QString sha(64, 'f');
    struct Case {
        const char* name;
        QString json;
    };
    for (const Case& c : {
             Case{"not json", "version 0.2.0"},
             Case{"a list", "[]"},
             Case{"no version", R"({"notes": "", "url": "https://ardenwick.com/a.tar.gz", "sha256": "%1", "size": 10})"},
             Case{"version with a suffix", QString(good).replace("0.2.0", "0.2.0-beta")},
             Case{"version as a number", QString(good).replace("\"0.2.0\"", "0.2")},
             Case{"notes missing", QString(good).replace(R"("notes": "", )", "")},
             Case{"plain http archive", QString(good).replace("https://ardenwick.com", "http://ardenwick.com")},
             Case{"archive without address", QString(good).replace("https://ardenwick.com/a.tar.gz", "a.tar.gz")},
             Case{"short hash", QString(good).arg(QString(63, 'f'))},
             Case{"hash not hex", QString(good).arg(QString(63, 'f') + "g")},
             Case{"size zero", QString(good).replace("\"size\": 10", "\"size\": 0")},
             Case{"size fraction", QString(good).replace("\"size\": 10", "\"size\": 10.5")},
             Case{"size as text", QString(good).replace("\"size\": 10", "\"size\": \"10\"")},
         }) {
        // Cases that already put their own hash in place no longer contain %1 and are used as they
        // are.
        const QString json = c.json.contains("%1") ? c.json.arg(sha) : c.json;
        const auto fetched = SignedUpdateFeed::read(json.toUtf8());
        EXPECT_FALSE(fetched.release) << c.name;
        // Every kind of malformed feed gives the same message, so the message does not tell which
        // field failed.
        EXPECT_EQ(fetched.problem, "The update information can't be read.") << c.name;
    }
}

TEST(SignedUpdateFeedNames, ATakenNameIsNumberedBeforeItsExtension) {
    struct Case {
        const char* name;
        int n;
        const char* numbered;
    };
    // A count of 1 leaves the name alone. From 2 on, " (n)" goes before the extension, with
    // .tar.gz kept whole as one extension, and a name without a dot simply gets the suffix at its
    // end.
    for (const Case& c : {
             Case{"Tellhaven-0.2.0.tar.gz", 1, "Tellhaven-0.2.0.tar.gz"},
             Case{"Tellhaven-0.2.0.tar.gz", 2, "Tellhaven-0.2.0 (2).tar.gz"},
             Case{"Tellhaven.zip", 3, "Tellhaven (3).zip"},
             Case{"Tellhaven", 2, "Tellhaven (2)"},
         })
        EXPECT_EQ(SignedUpdateFeed::numbered(c.name, c.n), c.numbered);
}

}  // namespace
