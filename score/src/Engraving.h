// The sizes of printed jianpu, in ems of the digits' font size; each is named for what it keeps apart.
#pragma once

namespace kelvane::score::engraving {

inline constexpr double DigitSize = 13; // points: an em

// A digit's advance and height in the upright face the digits are drawn in (DejaVu Sans).
inline constexpr double DigitWidth = 0.62;
inline constexpr double DigitHeight = 0.73;

// Horizontal spacing.
inline constexpr double BeatWidth = 2.0;      // a quarter note's column, a dash's too
inline constexpr double GapAfterDigit = 0.24; // the least room between two digits: their lines stay apart
inline constexpr double GapAfterGroup = 0.22; // more between two groups of underlined notes
inline constexpr double SharpSize = 0.72;     // of the digit size
inline constexpr double SharpWidth = 0.40;    // before the digit
inline constexpr double SharpRaise = 0.18;    // its baseline above the digit's
inline constexpr double AugmentationGap = 0.14;
inline constexpr double AugmentationSpace = 0.34; // the dot with room after it
inline constexpr double DashLength = 0.7;
inline constexpr double DashThickness = 0.08;
inline constexpr double BarLineSpace = 0.9;
inline constexpr double FinalBarSpace = 1.1;
inline constexpr double FaultSize = 0.8;               // a faulty token's text, of the digit size
inline constexpr double FaultCharacterWidth = 0.6;     // a Latin character of a faulty token, about
inline constexpr double FaultWideCharacterWidth = 1.0; // a Chinese one
inline constexpr double GapAfterFault = 0.5;           // a faulty token stands apart from the notes

// Vertical places, from the digit's top edge (above) or its baseline (below).
inline constexpr double OctaveDotDiameter = 0.17;
inline constexpr double AugmentationDotDiameter = 0.14;
inline constexpr double HighDotAbove = 0.24;     // the dot's bottom above the digit's top
inline constexpr double UnderlineBelow = 0.16;   // the first line's top below the baseline
inline constexpr double UnderlineSpacing = 0.17; // from one line's top to the next
inline constexpr double LineThickness = 0.065;
inline constexpr double LowDotBelow = 0.12; // the dot's top below the baseline or the lowest line
inline constexpr double WedgeWidth = 0.26;
inline constexpr double WedgeHeight = 0.3;
inline constexpr double WedgeAbove = 0.14; // above the digit or its high dot
inline constexpr double ArcAbove = 0.12;   // above the highest thing the arc spans at its ends
inline constexpr double ArcHeight = 0.3;   // for a short arc; a long one rises more
inline constexpr double ArcRise = 0.04;    // more height for each em of length
inline constexpr double MostArcHeight = 0.75;
inline constexpr double ArcInset = 0.08;        // the ends stand this far inside the digits
inline constexpr double OpenArcLength = 1.2;    // legato at the very end, running out
inline constexpr double BarLineOverhang = 0.42; // above the digit's top and below the baseline
inline constexpr double ThinLine = 0.055;
inline constexpr double ThickLine = 0.2;
inline constexpr double SystemPitch = 4.3; // from one system's baseline to the next

// The page, in points.
inline constexpr double Margin = 51; // 18 mm on every side
inline constexpr double TitleSize = 19;
inline constexpr double HeaderSize = 12;
inline constexpr double TitleBaseline = 22; // below the top margin
inline constexpr double HeaderBaseline = 52;
inline constexpr double FirstSystemBaseline = 96; // below the top margin, on the first page
inline constexpr double PageNumberSize = 10;

} // namespace kelvane::score::engraving
