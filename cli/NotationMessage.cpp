#include "NotationMessage.h"

#include "TerminalQuoting.h"

namespace kelvane::cli {

std::string notationErrorLine(const std::string& name, const NotationError& error) {
    const TextPosition at = error.position;
    const std::string what =
        error.kind == NotationError::Kind::TooManyNotes
            ? "too many notes (at most " + std::to_string(NoteCodeBuffer::MaxNotes) + ")"
            : "illegal token " + terminalQuoted(error.token) + (error.tokenCut ? "..." : "");
    return name + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": error: " + what;
}

} // namespace kelvane::cli
