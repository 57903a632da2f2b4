/*
 * Converts between the two counts by walking the bytes with byte_ and position_, which both
 * queries share and leave where they stopped. A query further on continues from there; one further
 * back starts again at the beginning.
 */
#include "DocumentPositions.h"

#include "kelvane/encoding/NotationTokens.h"

#include <algorithm>

void DocumentPositions::restart() {
    byte_ = 0;
    position_ = 0;
}

void DocumentPositions::step() {
    const auto lead = static_cast<unsigned char>(utf8_[static_cast<qsizetype>(byte_)]);
    // The lead byte alone carries the units: E2 82 AC adds 1, F0 9F 8E B5 adds 2, both at their
    // first byte.
    if (!kelvane::isUtf8Continuation(static_cast<char>(lead)))
        position_ += lead >= 0xF0 ? 2 : 1;
    ++byte_;
}

int DocumentPositions::positionOf(std::size_t byteOffset) {
    if (byteOffset < byte_)
        restart();
    const std::size_t end = std::min(byteOffset, static_cast<std::size_t>(utf8_.size()));
    while (byte_ < end)
        step();
    return position_;
}

std::size_t DocumentPositions::byteOffsetOf(int position) {
    if (position < position_)
        restart();
    const auto size = static_cast<std::size_t>(utf8_.size());
    // The continuation bytes of the character before belong to it.
    while (byte_ < size &&
           (position_ < position || kelvane::isUtf8Continuation(utf8_[static_cast<qsizetype>(byte_)])))
        step();
    return byte_;
}
