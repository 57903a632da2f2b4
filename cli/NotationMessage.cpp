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

std::string place(const std::string& name, TextPosition at) {
    return name + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
}

} // namespace

std::string notationErrorLine(const std::string& name, const NotationError& error) {
    return place(name, error.position) + ": error: " + describe(error);
}

std::string trailingTokenWarningLine(const std::string& name, const TrailingToken& trailing) {
    return place(name, trailing.position) + ": warning: " + terminalQuoted(trailing.token) +
           (trailing.tokenCut ? "..." : "") +
           " after the last comma is not converted (a comma ends every note)";
}

} // namespace kelvane::cli
