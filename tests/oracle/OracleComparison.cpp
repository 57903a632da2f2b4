#include "OracleComparison.h"

#include "PlainArrayWriter.h"
#include "PlainNotationReader.h"

#include "kelvane/encoding/CodeArrayWriter.h"
#include "kelvane/encoding/NotationEncoder.h"

#include <algorithm>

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

// The check that reads on past every fault: the same faults as the rules list, the same notes, and
// the same first fault and tune as the encoder and its diagnosis.
std::optional<std::string> compareCheck(std::string_view text, const PlainReading& expected) {
    const NotationCheck check = CheckNotation(text);
    if (check.notes != expected.notes)
        return "the check counts " + std::to_string(check.notes) + " notes, the rules give " +
               std::to_string(expected.notes);
    if (check.faultCount != expected.faults.size())
        return "the check counts " + std::to_string(check.faultCount) + " faults, the rules give " +
               std::to_string(expected.faults.size());
    if (check.faults.size() != std::min(expected.faults.size(), NotationCheck::MostFaultsKept))
        return "the check keeps " + std::to_string(check.faults.size()) + " faults";
    for (std::size_t i = 0; i < check.faults.size(); ++i) {
        const NotationError& fault = check.faults[i];
        const PlainReading::Fault found{verdictOf(fault.kind), fault.offset, fault.end};
        if (found != expected.faults[i])
            return "fault " + std::to_string(i) + " at " + std::to_string(fault.offset) + ".." +
                   std::to_string(fault.end) + ", the rules give " +
                   std::to_string(expected.faults[i].offset) + ".." + std::to_string(expected.faults[i].end);
        const TextPosition at = textPositionOf(text, fault.offset);
        if (fault.position.line != at.line || fault.position.column != at.column)
            return "fault " + std::to_string(i) + " placed at a line and column of its own";
    }
    const std::optional<NotationError> first = DiagnoseNotation(text);
    if (first && (check.faults.empty() || check.faults.front().offset != first->offset ||
                  check.faults.front().token != first->token || check.faults.front().flaw != first->flaw))
        return "the check's first fault is not the diagnosis";
    const std::optional<NoteCodeBuffer> tune = EncodeNotation(text);
    if (check.tune.has_value() != tune.has_value() ||
        (tune && !std::ranges::equal(check.tune->used(), tune->used())))
        return "the check's tune is not the encoder's";
    return std::nullopt;
}

} // namespace

std::optional<std::string> disagreementWithOracle(std::string_view text) {
    const PlainReading expected = readNotationPlainly(text);
    const std::optional<std::string> disagreement = expected.verdict == PlainReading::Verdict::Accepted
                                                        ? compareAccepted(text, expected)
                                                        : compareRefused(text, expected);
    return disagreement ? disagreement : compareCheck(text, expected);
}

} // namespace kelvane::oracle
