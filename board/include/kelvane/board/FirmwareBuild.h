// From a board's program to a flashable image: the sources in a folder of their own, SDCC's build,
// the size against the chip, and on request the proof in the simulator.
//
//   FirmwareProgram ──► sources ──► SDCC ──► FirmwareImage ──► ChipFit ──► (Verification)
#pragma once

#include "kelvane/board/BuildFailure.h"
#include "kelvane/board/FirmwareImage.h"
#include "kelvane/board/FirmwareProgram.h"
#include "kelvane/board/FirmwareVerification.h"
#include "kelvane/board/Toolchain.h"

#include <atomic>
#include <optional>
#include <string>

namespace kelvane::board {

struct BuildSettings {
    std::string dataFolder; // where main.c, the Makefile and the player header are installed
    bool verify = false;
    const std::atomic<bool>* cancel = nullptr; // another thread may call the build off
    ProofProgress progress{};                  // called on the building thread as the proof goes
};

struct BuildResult {
    std::optional<FirmwareImage> image{};       // once SDCC has built it
    std::optional<ChipFit> fit{};               // with the image
    std::optional<Verification> verification{}; // when asked for and the image fits
    std::optional<BuildFailure> failure{};

    // Built, fitting the chip and, when asked for, proven.
    bool succeeded() const { return !failure && (!verification || verification->proven()); }
};

BuildResult buildFirmware(const FirmwareProgram& program, const Toolchain& tools,
                          const BuildSettings& settings);

} // namespace kelvane::board
