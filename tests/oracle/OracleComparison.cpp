#include "OracleComparison.h"

#include "PlainArrayWriter.h"
#include "PlainNotationReader.h"

#include "kelvane/encoding/CodeArrayWriter.h"
#include "kelvane/encoding/NotationEncoder.h"

namespace kelvane::oracle {
namespace {

PlainReading::Verdict verdictOf(NotationError::Kind kind) {
    switch (kind) {
    case NotationError::Kind::TooManyNotes:
        return PlainReading::Verdict::TooManyNotes;
    case NotationError::Kind::MarkAfterRest:
        return PlainReading::Verdict::MarkAfterRest;
    case NotationError::Kind::IllegalToken:
        break;
    }
    return PlainReading::Verdict::IllegalToken;
}

std::string describe(PlainReading::Verdict verdict) {
    switch (verdict) {
    case PlainReading::Verdict::TooManyNotes:
        return "too many notes";
    case PlainReading::Verdict::MarkAfterRest:
        return "a mark after a rest";
    case PlainReading::Verdict::IllegalToken:
        return "an illegal token";
    case PlainReading::Verdict::Accepted:
        break;
    }
    return "acceptance";
}

std::optional<std::string> compareAccepted(std::string_view text, const PlainReading& expected) {
    const std::optional<NoteCodeBuffer> tune = EncodeNotation(text);
    if (!tune)
        return "the encoder refuses a text the rules accept";
    if (DiagnoseNotation(text))
        return "the diagnosis finds an error in a text the rules accept";
    if (tune->count != expected.bytes.size())
        return "byte count " + std::to_string(tune->count) + ", the rules give " +
               std::to_string(expected.bytes.size());
    for (std::size_t i = 0; i < expected.bytes.size(); ++i)
        if (tune->bytes[i] != expected.bytes[i])
            return "byte " + std::to_string(i) + " is " + std::to_string(tune->bytes[i]) +
                   ", the rules give " + std::to_string(expected.bytes[i]);
    for (const bool decimal : {false, true})
        if (FormatCodeArray(*tune, decimal) != writeArrayPlainly(expected.bytes, decimal))
            return std::string(decimal ? "decimal" : "hexadecimal") + " array text differs";
    return std::nullopt;
}

std::optional<std::string> compareRefused(std::string_view text, const PlainReading& expected) {
    if (EncodeNotation(text))
        return "the encoder accepts a text the rules refuse";
    const std::optional<NotationError> error = DiagnoseNotation(text);
    if (!error)
        return "the diagnosis finds no error in a text the rules refuse";
    if (verdictOf(error->kind) != expected.verdict)
        return "error kind differs: the rules give " + describe(expected.verdict) + ", the encoder " +
               describe(verdictOf(error->kind));
    if (error->offset != expected.offset)
        return "error offset " + std::to_string(error->offset) + ", the rules give " +
               std::to_string(expected.offset);
    const TextPosition at = textPositionOf(text, error->offset);
    if (at.line != expected.line || at.column != expected.column)
        return "error at " + std::to_string(at.line) + ":" + std::to_string(at.column) + ", the rules give " +
               std::to_string(expected.line) + ":" + std::to_string(expected.column);
    return std::nullopt;
}

} // namespace

std::optional<std::string> disagreementWithOracle(std::string_view text) {
    const PlainReading expected = readNotationPlainly(text);
    return expected.verdict == PlainReading::Verdict::Accepted ? compareAccepted(text, expected)
                                                               : compareRefused(text, expected);
}

} // namespace kelvane::oracle
