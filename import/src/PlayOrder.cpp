#include "PlayOrder.h"

#include <algorithm>
#include <string>

namespace kelvane {
namespace {

constexpr std::size_t None = static_cast<std::size_t>(-1);

bool contains(const std::vector<int>& numbers, int number) {
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class Player {
public:
    explicit Player(const std::vector<MeasureMarks>& measures)
        : m_(measures), endingLast_(measures.size(), None), endingOf_(measures.size(), None),
          lastOfRun_(measures.size(), 0), jumpsBack_(measures.size(), 0) {
        findEndings();
    }

    ParseResult<std::vector<std::size_t>> play() {
        std::vector<std::size_t> order;
        std::size_t at = 0;
        while (at < m_.size()) {
            if (order.size() == MaxPlayedMeasures)
                return ImportError(ImportReason::ScoreRepeatsTooLong, {MaxPlayedMeasures});
            const MeasureMarks& here = m_[at];
            if (!here.endingNumbers.empty() &&
                !contains(here.endingNumbers, afterJump_ ? lastOfRun_[at] : pass_)) {
                at = endingLast_[at] + 1;
                continue;
            }
            order.push_back(at);
            at = next(at);
        }
        return order;
    }

private:
    // Where an ending that starts at a measure ends, the ending each measure lies in, and the highest
    // number of each run of endings that follow one another.
    void findEndings() {
        for (std::size_t start = 0; start < m_.size(); ++start) {
            if (m_[start].endingNumbers.empty())
                continue;
            std::size_t last = start;
            while (last + 1 < m_.size() && !m_[last].endingStops && !m_[last].backwardRepeat &&
                   m_[last + 1].endingNumbers.empty())
                ++last;
            endingLast_[start] = last;
            std::fill(endingOf_.begin() + static_cast<std::ptrdiff_t>(start),
                      endingOf_.begin() + static_cast<std::ptrdiff_t>(last + 1), start);
        }
        for (std::size_t start = m_.size(); start-- > 0;) {
            if (m_[start].endingNumbers.empty())
                continue;
            const std::size_t after = endingLast_[start] + 1;
            const int highest =
                *std::max_element(m_[start].endingNumbers.begin(), m_[start].endingNumbers.end());
            lastOfRun_[start] = after < m_.size() && !m_[after].endingNumbers.empty()
                                    ? std::max(highest, lastOfRun_[after])
                                    : highest;
        }
    }

    // How many times the section a repeat sign closes is played.
    int timesOf(std::size_t at) const {
        const int given = *m_[at].backwardRepeat;
        if (endingOf_[at] == None)
            return given >= 2 ? given : 2;
        const std::vector<int>& numbers = m_[endingOf_[at]].endingNumbers;
        return std::max(given, *std::max_element(numbers.begin(), numbers.end()) + 1);
    }

    std::size_t sectionStart(std::size_t at) const {
        for (std::size_t i = at + 1; i-- > 0;)
            if (m_[i].forwardRepeat)
                return i;
        return 0;
    }

    // The measure with the sign a jump names, or with any such sign when none has the name: the last
    // one up to the jump for a segno, the first one after it for a coda; else the first in the score.
    std::size_t target(const std::string& name, std::size_t from,
                       std::vector<std::string> MeasureMarks::*signs, bool after) const {
        std::size_t found = findSign(name, from, signs, after);
        return found != None ? found : findSign(std::nullopt, from, signs, after);
    }

    std::size_t findSign(const std::optional<std::string>& name, std::size_t from,
                         std::vector<std::string> MeasureMarks::*signs, bool after) const {
        std::size_t found = None;
        for (std::size_t i = 0; i < m_.size(); ++i) {
            const std::vector<std::string>& names = m_[i].*signs;
            if (names.empty() || (name && !contains(names, *name)))
                continue;
            if (found == None || (after ? i > from && found <= from : i <= from))
                found = i;
        }
        return found;
    }

    std::size_t next(std::size_t at) {
        const MeasureMarks& here = m_[at];
        if (afterJump_ && here.fine)
            return m_.size();
        if (afterJump_ && here.toCoda && !codaTaken_) {
            const std::size_t coda = target(*here.toCoda, at, &MeasureMarks::codas, true);
            if (coda != None && coda > at) {
                codaTaken_ = true;
                return coda;
            }
        }
        if (here.backwardRepeat && !afterJump_) {
            if (++jumpsBack_[at] < timesOf(at)) {
                ++pass_;
                return sectionStart(at);
            }
            jumpsBack_[at] = 0;
            pass_ = 1;
        }
        if ((here.daCapo || here.dalSegno) && !jumped_[here.daCapo ? 0 : 1]) {
            const std::size_t to = here.daCapo ? 0 : target(*here.dalSegno, at, &MeasureMarks::segnos, false);
            if (to != None) {
                jumped_[here.daCapo ? 0 : 1] = true;
                afterJump_ = true;
                return to;
            }
        }
        if (at + 1 < m_.size() && m_[at + 1].forwardRepeat)
            pass_ = 1;
        return at + 1;
    }

    const std::vector<MeasureMarks>& m_;
    std::vector<std::size_t> endingLast_, endingOf_;
    std::vector<int> lastOfRun_, jumpsBack_;
    int pass_ = 1;
    bool afterJump_ = false, codaTaken_ = false;
    bool jumped_[2] = {false, false}; // D.C., D.S.
};

} // namespace

ParseResult<std::vector<std::size_t>> playOrder(const std::vector<MeasureMarks>& measures) {
    return Player(measures).play();
}

} // namespace kelvane
