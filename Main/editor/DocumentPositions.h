// The editor's text as UTF-8 bytes, which the notation's reader counts, against the positions of its
// document, which count UTF-16 units: a character of four bytes, beyond the BMP, is two units.
#pragma once

#include <QByteArray>

#include <cstddef>

class DocumentPositions {
public:
    // The bytes must outlive this.
    explicit DocumentPositions(const QByteArray& utf8) : utf8_(utf8) {}

    // The document position of the byte at the offset. Offsets asked for in increasing order are
    // found in one pass over the text.
    int positionOf(std::size_t byteOffset);
    // The offset of the first byte at or after the document position.
    std::size_t byteOffsetOf(int position);

private:
    void restart();
    // Moves past the character at byte_.
    void step();

    const QByteArray& utf8_;
    std::size_t byte_ = 0;
    int position_ = 0;
};
