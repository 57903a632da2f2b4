// The sound server's output: PulseAudio, or PipeWire's pulse server, through libpulse-simple.
#pragma once

#include "PcmSink.h"

#include <memory>

namespace toolkit {

// Null when no sound server answers. The name is what the server's volume controls show.
std::unique_ptr<PcmSink> openPulseSink(int sampleRate, const char* name);

} // namespace toolkit
