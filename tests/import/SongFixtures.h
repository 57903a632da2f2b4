#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kelvane::testing {

// Small songs whose notes are written out in the comments, as files of each format.

// Type 1, 480 ticks a quarter, 3/4, G major, 100 quarter notes a minute then 120 from bar 2.
// Track 1 "Drums": twelve bass-drum eighths on the percussion channel.
// Track 2 "Melody": G4 | G4-B4-D5 chord | A4 eighth, B4 eighth || C5 half, quarter rest.
std::string twoTrackMidi();
// The melody alone in one track of type 0 on channel 1, then three drum eighths on channel 10.
std::string oneTrackMidi();

// F major, 4/4, 90 quarter notes a minute. Part 1 "Voice": F4 | A4 with C5 on top | C5 half tied
// over the bar line to a quarter || Bb4 | A4 half; a second voice holds F3 in bar 1.
// Part 2 "Bass": F3 whole | whole rest.
std::string tiedScoreXml();
// 6/8 at dotted quarter = 50: C5 D5 E5 F5 G5 A5 as eighths.
std::string sixEightScoreXml();

// A zip archive of the given entries (name, content), deflated.
std::string zipOf(const std::vector<std::pair<std::string, std::string>>& entries);
// tiedScoreXml() as an .mxl archive with its container file.
std::string tiedScoreMxl();

// A file in a fresh temporary folder, removed with the folder when the object goes.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& content, const std::string& name = "song");
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

} // namespace kelvane::testing
