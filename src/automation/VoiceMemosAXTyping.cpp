#include "automation/VoiceMemosAX.h"

#include <QTextBoundaryFinder>

namespace tellhaven {

namespace {

constexpr double keystrokePause = 0.02;
constexpr double characterPause = 0.04;

// Typed as key events these would commit the field early or move the focus.
bool breaksTyping(const QString& character) {
    const QChar::Category category = character.front().category();
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

}  // namespace

QString VoiceMemosAX::typedName(const QString& name) {
    QString typed;
    for (const QString& character : characters(name)) typed += breaksTyping(character) ? QStringLiteral(" ") : character;
    return typed.trimmed();
}

QStringList VoiceMemosAX::characters(const QString& text) {
    QStringList found;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        found << text.sliced(start, end - start);
        start = end;
    }
    return found;
}

void VoiceMemosAX::postKeystroke(std::int64_t pid, std::uint16_t keyCode, std::uint64_t flags) {
    for (bool keyDown : {true, false}) {
        p_.keyEvents.postToPid(pid, KeyEvent{keyCode, keyDown, flags, {}});
        p_.runtime.hold(seconds(keystrokePause));
    }
}

// One key-down and key-up pair per user-perceived character, so that a character made of
// several code points arrives whole; the text, not the key code, says what is typed.
void VoiceMemosAX::typeCharacter(std::int64_t pid, const QString& character) {
    p_.keyEvents.postToPid(pid, KeyEvent{keyCodeA, true, keyFlagNone, character});
    p_.keyEvents.postToPid(pid, KeyEvent{keyCodeA, false, keyFlagNone, character});
    p_.runtime.hold(seconds(characterPause));
}

}  // namespace tellhaven
