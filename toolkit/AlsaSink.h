// The sound card's output through ALSA, for machines where no sound server runs.
#pragma once

#include "PcmSink.h"

#include <memory>

namespace toolkit {

// ALSA's default device; null when it cannot be opened for this rate.
std::unique_ptr<PcmSink> openAlsaSink(int sampleRate);

} // namespace toolkit
