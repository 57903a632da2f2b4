// The third step for MIDI: the voices of a read file, and the melody of one of them.
#pragma once

#include "kelvane/import/ImportError.h"
#include "kelvane/import/Melody.h"
#include "kelvane/import/MidiFile.h"
#include "kelvane/import/SongPart.h"

#include <optional>
#include <variant>
#include <vector>

namespace kelvane {

// The tracks of a format 1 file, or the sixteen channels of a format 0 file, with their notes.
std::vector<SongPart> midiVoices(const MidiFile& file);

// The melody of the voice numbered voice (from 1, any channel), or by default of the voice with the
// most notes outside the percussion channel, without its percussion.
std::variant<Melody, ImportError> midiMelody(const MidiFile& file, std::optional<int> voice);

} // namespace kelvane
