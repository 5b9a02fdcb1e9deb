// Brindleton's story reader: what opening a story runs on the file's bytes
// (decoding, the line repair that keeps tag lines on their own, the status
// bar's counts), then the tag moves and a tag insertion on the opened text.
#include "illustration/engine/picture_tags.h"
#include "illustration/engine/story_text.h"

#include <cstdlib>

#include "fuzz_support.h"

namespace {

// A move selects from its target for the length of the target's line, which
// may reach past the line when the target is inside it (the memo clamps the
// selection to the text), so only the target itself must lie in the text.
void checkSelection(const std::optional<brindleton::LineSelection> &to, qsizetype size) {
    if (!to) return;
    if (to->start < 0 || to->start > size || to->length < 0 || to->length > size) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(fuzz::view(data, size).toByteArray());
    const QString path = fuzz::writeInput(QStringLiteral("story.txt"), bytes);

    const QString raw = brindleton::readStoryFile(path, false);
    const QString text = brindleton::readStoryFile(path, true);
    if (!text.isEmpty() && !text.endsWith(QLatin1String("\r\n"))) std::abort();
    // Repaired text needs no more repair.
    if (brindleton::repairStoryLines(text) != text) std::abort();
    // The repair never joins a tag line to another, so no tag is lost or made.
    if (brindleton::pictureTagCount(text) != brindleton::pictureTagCount(raw)) std::abort();

    const int n = int(text.size());
    const int carets[] = {0, n / 3, n / 2, n - 1, n};
    for (int caret : carets) {
        if (caret < 0) continue;
        const brindleton::StatusTexts s = brindleton::statusTexts(text, caret);
        if (s.caretLine < 0 || s.caretLine > brindleton::storyLineCount(text)) std::abort();
        for (int command = 0; command <= int(brindleton::NavigationCommand::PreviousPicture); ++command)
            checkSelection(brindleton::navigate(brindleton::NavigationCommand(command), text, caret), text.size());

        const brindleton::TagInsertOptions options{(caret & 1) != 0, (size & 1) != 0};
        const brindleton::TagInsertion r = brindleton::insertTagLine(
            text, caret, brindleton::pictureTagLine(QStringLiteral("actors/Ann/a.jpg"), QStringLiteral("Ann")),
            options);
        QString applied = text;
        applied.replace(r.editStart, r.editRemoved, r.editInserted);
        if (applied != r.text) std::abort();
        if (r.caret < 0 || r.caret > r.text.size()) std::abort();
        if (!r.text.contains(r.storedTag)) std::abort();
    }
    return 0;
}
