// libFuzzer target: any bytes laid out as a score. The music must hold every note and fault the editor's
// check finds, and every note must get its digit, on a page, with nothing drawn off the paper.
#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/score/ScoreLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "score layout: %s\n", what);
    std::abort();
}

bool onThePage(const kelvane::score::Box& box, const kelvane::score::PageSize& page) {
    return box.x >= 0 && box.y >= 0 && box.right() <= page.width && box.bottom() <= page.height;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kelvane::score::TuneMusic music = kelvane::score::readTuneMusic(text);
    const kelvane::NotationCheck check = kelvane::CheckNotation(text);
    if (!music.cut) {
        if (music.notes.size() != check.notes)
            fail("the music's notes are not the check's");
        std::size_t overLimit = 0;
        for (const kelvane::NotationError& fault : check.faults)
            overLimit += fault.kind == kelvane::NotationError::Kind::TooManyNotes;
        if (check.faultCount <= kelvane::NotationCheck::MostFaultsKept &&
            music.faults.size() != check.faultCount - overLimit)
            fail("the music's faults are not the check's");
    }
    for (const kelvane::score::Paper paper : {kelvane::score::Paper::A4, kelvane::score::Paper::Letter}) {
        kelvane::score::ScoreSettings settings;
        settings.paper = paper;
        settings.meter = kelvane::score::parseMeter(size % 2 ? "6/8" : "3/4");
        const kelvane::score::ScoreLayout layout = kelvane::score::layoutScore(music, settings);
        if (layout.notePlaces.size() != music.notes.size())
            fail("a note has no place");
        for (const kelvane::score::NotePlace& place : layout.notePlaces)
            if (place.page >= layout.pages.size() || !onThePage(place.box, layout.page))
                fail("a note stands off its page");
        // Arcs cut by a line break run a little into the margin, never off the paper.
        for (const kelvane::score::ScorePage& page : layout.pages)
            for (const kelvane::score::Glyph& glyph : page.glyphs)
                if (!onThePage(glyph.box, layout.page))
                    fail("a glyph is drawn off the paper");
    }
    return 0;
}
