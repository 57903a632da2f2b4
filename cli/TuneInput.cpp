#include "TuneInput.h"

#include "ExitStatus.h"
#include "InputStream.h"
#include "NotationMessage.h"
#include "kelvane/encoding/TerminalQuoting.h"

#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/import/SongImport.h"

namespace kelvane::cli {
namespace {

constexpr int ExitNoImage = 1; // as kelvane-build's illegal notation and nothing importable

std::optional<std::string> readWhole(const std::string& path, std::string& content) {
    InputStream input(MaxSongFileBytes);
    if (!input.openFile(path) || !input.readAll(content))
        return input.error();
    return std::nullopt;
}

} // namespace

std::variant<TuneInput, TuneInputError> readTuneInput(const std::string& path, const PlayChoice& choice) {
    const std::string name = terminalQuotedIfNeeded(path);
    std::string content;
    if (const std::optional<std::string> problem = readWhole(path, content))
        return TuneInputError{ExitMisuse, name + ": cannot read: " + *problem};

    TuneInput input;
    input.tune.label = path.substr(path.rfind('/') + 1);
    std::string notation = content;
    auto song = importSongBytes(content);
    const bool imported = std::holds_alternative<ImportedSong>(song);
    if (const ImportError* error = std::get_if<ImportError>(&song)) {
        if (error->kind() != ImportError::Kind::NotASong)
            return TuneInputError{error->kind() == ImportError::Kind::NothingImportable ? ExitNoImage
                                                                                        : ExitMisuse,
                                  name + ": " + englishSentence(*error)};
    } else {
        const ImportedSong& melody = std::get<ImportedSong>(song);
        notation = melody.notation;
        input.tune.play = {melody.key, melody.octave, melody.speed};
        input.importReport = englishReport(melody.report);
    }
    const std::optional<NoteCodeBuffer> notes = EncodeNotation(notation);
    if (!notes) {
        if (imported)
            return TuneInputError{ExitNoImage, name + ": more notes than the player holds (" +
                                                   std::to_string(NoteCodeBuffer::MaxNotes) + ")"};
        return TuneInputError{ExitNoImage, notationErrorLine(name, *DiagnoseNotation(notation))};
    }
    input.tune.notes = *notes;
    if (input.tune.noteCount() == 0)
        return TuneInputError{ExitNoImage, name + ": no notes to play"};
    input.tune.play.key = choice.key.value_or(input.tune.play.key);
    input.tune.play.octave = choice.octave.value_or(input.tune.play.octave);
    input.tune.play.speed = choice.speed.value_or(input.tune.play.speed);
    return input;
}

} // namespace kelvane::cli
