/* The test tunes, each as Kelvane prints it (every array is named Music_Code). */
#define Music_Code Scale
#include "Scale.array"
#undef Music_Code

#define Music_Code Sharps
#include "Sharps.array"
#undef Music_Code

#define Music_Code Lengths
#include "Lengths.array"
#undef Music_Code

#define Music_Code Short
#include "Short.array"
#undef Music_Code

#define Music_Code Extremes
#include "Extremes.array"
#undef Music_Code

#define Music_Code Staccato
#include "Staccato.array"
#undef Music_Code

#define Music_Code DottedWhole
#include "DottedWhole.array"
#undef Music_Code

#define Music_Code Loop
#include "Loop.array"
#undef Music_Code

#define Music_Code WrittenRests
#include "WrittenRests.array"
#undef Music_Code

/* Rests as bytes rather than notation: a pitch whose degree digit is 0 is silence in any register,
   also in the low one (10), which no rest token writes. */
unsigned char code Rests[] = {
#include "Rests.codes"
	0x00, 0x00
};
