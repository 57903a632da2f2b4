#include "NotationMessage.h"

#include "kelvane/encoding/TerminalQuoting.h"

namespace kelvane::cli {

namespace {

std::string describe(const NotationError& error) {
    switch (error.kind) {
    case NotationError::Kind::TooManyNotes:
        return "too many notes (at most " + std::to_string(NoteCodeBuffer::MaxNotes) + ")";
    case NotationError::Kind::MarkAfterRest:
        return terminalQuoted(error.token) + " cannot follow a rest";
    case NotationError::Kind::IllegalToken:
        break;
    }
    return "illegal token " + terminalQuoted(error.token) + (error.tokenCut ? "..." : "");
}

} // namespace

std::string notationErrorLine(const std::string& name, const NotationError& error) {
    const TextPosition at = error.position;
    const std::string what = describe(error);
    return name + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": error: " + what;
}

} // namespace kelvane::cli
