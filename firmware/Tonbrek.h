/* Tonbrek.h -- 8051 music player library */
/***************************************************************************
 *                                                                         *
 *  Tonbrek: plays numbered-notation tunes on a beeper                     *
 *  Copyright (c) the Kelvane project. Free to use, change and share.     *
 *                                                                         *
 *  File:         Tonbrek.h                                                *
 *  Author:       the Kelvane project                                      *
 *  Created:      2026-12-15                                               *
 *  Modified:     2026-12-15                                               *
 *  Revision:     2.0                                                      *
 *                                                                         *
 ***************************************************************************/

/*
 * Include this header in every file that calls the player, and in the file
 * that holds main (SDCC places the interrupt vectors there). One file, and
 * only one, defines TONBREK_IMPLEMENTATION before the #include: it holds the
 * player itself.
 *
 * Storage format of a tune
 * ------------------------
 * A tune is an array of bytes in program memory: one pair (pitch, length)
 * for each note, closed by the pair 0x00,0x00. Both bytes are read as
 * decimal digits:
 *
 *  pitch  = sharp * 100 + register * 10 + degree
 *	degree		1..7	do re mi fa sol la ti; 0 = a rest
 *	register	1..3	low, middle, high
 *	sharp		0, 1	1 = raised by one semitone
 *
 *  length = dotted * 100 + articulation * 10 + exponent
 *	exponent	0..6	whole, half, quarter ... sixty-fourth note
 *	articulation	0..2	0 = sounds 7/8 of its value, then silence
 *				1 = legato, sounds for its whole value
 *				2 = staccato, sounds for half its value
 *	dotted		0, 1	1 = lasts one and a half times as long
 *
 *  The first pitch of 0 ends the tune. Bytes outside this format play
 *  safely: a degree of 8 or 9 or a register outside 1..3 is a rest, an
 *  exponent of 7..9 a sixty-fourth, an articulation of 3..9 ordinary, and
 *  a sharp or dotted digit of 2 counts as 1.
 *
 * Calling the player
 * ------------------
 *  Play(tune, key, octave, speed);
 *	tune	the array above, e.g. Music_Code
 *	key	0..11, semitones by which the whole tune is raised
 *	octave	1 = an octave down, 2 = as written, 3 = an octave up
 *	speed	1..TONBREK_SPEED_MAX (1200), quarter notes a minute: larger
 *		is faster. Other values play at the nearest end of the range.
 *  Play returns when the tune has ended. To play in the background:
 *	TonbrekStart(tune, key, octave, speed);	returns at once
 *	TonbrekBusy()	non-zero while a tune plays
 *	TonbrekStop();	silences it at once
 *	TonbrekLoop(1);	just before TonbrekStart: that tune repeats until
 *			stopped. The request holds for the next start only;
 *			TonbrekStop and Play drop it.
 *
 *  While playing it uses timer 0 (lengths, low priority), the tone timer
 *  (high priority), their interrupts, EA, TMOD's halves of the two timers
 *  and, for timer 2, T2CON and RCAP2. When the tune ends or is stopped
 *  their modes, run, enable and priority bits are as it found them and the
 *  beeper pin rests at its idle level. Other interrupt routines delay the lengths: keep
 *  them short.
 *
 *  Settings, each defined before the #include or left to its default:
 *	TONBREK_CRYSTAL_HZ	6000000..24000000, 12 clocks a machine cycle
 *	TONBREK_BEEPER_PORT	0x80 P0, 0x90 P1, 0xA0 P2 or 0xB0 P3
 *	TONBREK_BEEPER_BIT	0..7, the pin in that port
 *	TONBREK_TONE_TIMER	2, or 1 for chips with only timers 0 and 1
 *	TONBREK_BEEPER_IDLE	1, or 0 for a beeper driven through an inverting
 *				transistor: the level the pin rests at
 */

#ifndef TONBREK_H
#define TONBREK_H

/* The common 8051 C dialect in prefixed words; SDCC spells its keywords with
   underscores. A host compiler that models the player defines
   TONBREK_TABLES_ONLY and reads only the settings and tables. */
#if defined(TONBREK_TABLES_ONLY)
#define TONBREK_CODE		const
#elif defined(__SDCC)
#include <8052.h>
#define TONBREK_CODE		__code
#define TONBREK_BIT		__bit
#define TONBREK_INTERRUPT(vector)	__interrupt(vector)
#define TONBREK_SBIT(name, port, pin)	__sbit __at ((port) + (pin)) name
#else
#include <reg52.h>
#define TONBREK_CODE		code
#define TONBREK_BIT		bit
#define TONBREK_INTERRUPT(vector)	interrupt vector
#define TONBREK_SBIT(name, port, pin)	sbit name = (port) ^ (pin)
#endif

/* Settings */
#ifndef TONBREK_CRYSTAL_HZ
#define TONBREK_CRYSTAL_HZ	12000000UL	/* crystal frequency in hertz */
#endif
#define TONBREK_SOUNDING_EIGHTHS	7	/* eighths of its value an ordinary note sounds */
#ifndef TONBREK_BEEPER_PORT
#define TONBREK_BEEPER_PORT	0x90		/* the beeper's pin: P1.5 */
#endif
#ifndef TONBREK_BEEPER_BIT
#define TONBREK_BEEPER_BIT	5
#endif
#ifndef TONBREK_TONE_TIMER
#define TONBREK_TONE_TIMER	2
#endif
#ifndef TONBREK_BEEPER_IDLE
#define TONBREK_BEEPER_IDLE	1		/* the level the beeper pin rests at */
#endif
#define TONBREK_SPEED_MAX	1200

#if TONBREK_CRYSTAL_HZ < 6000000 || TONBREK_CRYSTAL_HZ > 24000000
#error "TONBREK_CRYSTAL_HZ must lie between 6000000 and 24000000"
#endif
#if TONBREK_BEEPER_IDLE != 0 && TONBREK_BEEPER_IDLE != 1
#error "TONBREK_BEEPER_IDLE must be 1 (the pin rests high) or 0 (it rests low)"
#endif

/* The player's interface, declared for every file that includes this header.
   The interrupt routines are declared so that SDCC places their vectors in the
   file that holds main. */
#ifndef TONBREK_TABLES_ONLY
#if TONBREK_TONE_TIMER == 2
#define TONBREK_TONE_VECTOR	5
#else
#define TONBREK_TONE_VECTOR	3
#endif
void Play(unsigned char TONBREK_CODE *tune, unsigned char key, unsigned char octave, unsigned int speed);
void TonbrekStart(unsigned char TONBREK_CODE *tune, unsigned char key, unsigned char octave, unsigned int speed);
unsigned char TonbrekBusy(void);
void TonbrekStop(void);
void TonbrekLoop(unsigned char on);
void TonbrekToneInterrupt(void) TONBREK_INTERRUPT(TONBREK_TONE_VECTOR);
void TonbrekPhaseInterrupt(void) TONBREK_INTERRUPT(1);
#endif

#if defined(TONBREK_IMPLEMENTATION) || defined(TONBREK_TABLES_ONLY)
/* Everything is timed in machine cycles of the crystal; no part of a note is
   shorter than the interrupt that sets it up. */
#define TONBREK_SHORTEST	768
#define TONBREK_WHOLE_CYCLES(crystal, speed)	((unsigned long)(crystal) / 12 * 240 / (speed))
/* Half a period of a tone two octaves below the middle one, in quarter cycles */
#define TONBREK_HALF_QUARTERS(crystal, hz)	(((unsigned long)(crystal) * 2 + 3 * (hz) / 2) / (3 * (hz)))
#define TONBREK_HALF_OF(hz)	TONBREK_HALF_QUARTERS(TONBREK_CRYSTAL_HZ, hz),

/* Frequencies in hertz of the twelve semitones of the middle octave */
#define TONBREK_SEMITONE_HZ(X)					\
	X(262)	X(277)	X(294)	X(311)	X(330)	X(349)	/* C  C# D  D# E  F  */ \
	X(370)	X(392)	X(415)	X(440)	X(466)	X(494)	/* F# G  G# A  A# B  */
unsigned int TONBREK_CODE TonbrekSemitoneHalf[12] = { TONBREK_SEMITONE_HZ(TONBREK_HALF_OF) };

/* Position of the degrees 1..7 among the twelve semitones */
unsigned char TONBREK_CODE TonbrekDegreeSemitone[7] = { 0, 2, 4, 5, 7, 9, 11 };

/* Note value by exponent digit: a whole note divided by 1, 2, 4 ... 64, as a shift */
unsigned char TONBREK_CODE TonbrekNoteShift[10] = { 0, 1, 2, 3, 4, 5, 6, 6, 6, 6 };

#ifndef TONBREK_TABLES_ONLY
TONBREK_SBIT(TonbrekBeeper, TONBREK_BEEPER_PORT, TONBREK_BEEPER_BIT);

/* The two timers' reload values */
unsigned int TonbrekPhaseWraps;		/* timer 0: 32768-cycle wraps left in this phase */
unsigned int TonbrekToneReload;		/* tone timer: the next note's half period */

/* The tune, the state of its note, and the chip as the player found it */
unsigned char TONBREK_CODE *TonbrekTune;
unsigned char TONBREK_CODE *TonbrekNext;	/* the note after the one playing */
unsigned char TonbrekTranspose;		/* semitones above the lowest octave */
unsigned char TonbrekLength;		/* the playing note's length code */
unsigned long TonbrekWhole;		/* a whole note in machine cycles */
volatile TONBREK_BIT TonbrekPlaying;
TONBREK_BIT TonbrekLoopAsked, TonbrekLooping, TonbrekSounding, TonbrekNoteEnds, TonbrekAtEnd, TonbrekRest;
TONBREK_BIT TonbrekFoundEa, TonbrekFoundEt0, TonbrekFoundEtone, TonbrekFoundPt0, TonbrekFoundPtone;
TONBREK_BIT TonbrekFoundTr0;
unsigned char TonbrekFoundTmod;

#define TONBREK_TEN	((unsigned char)10)	/* so digits take the 8051's own division */
#if TONBREK_TONE_TIMER == 2
#define TONBREK_TONE_RUN	TR2
#define TONBREK_TONE_FLAG	TF2
#define TONBREK_TONE_ENABLE	ET2
#define TONBREK_TONE_PRIORITY	PT2
#define TONBREK_TMOD_BITS	0x0F		/* timer 0's half */
unsigned char TonbrekFoundT2con;
#else
#define TONBREK_TONE_RUN	TR1
#define TONBREK_TONE_FLAG	TF1
#define TONBREK_TONE_ENABLE	ET1
#define TONBREK_TONE_PRIORITY	PT1
#define TONBREK_TMOD_BITS	0xFF
unsigned char TonbrekToneCount, TonbrekTonePrescale;	/* timer 1 overflows a half period */
TONBREK_BIT TonbrekFoundTr1;
#endif
#define TONBREK_TIMER_HELD	25		/* cycles timer 0 stands still while it is set */

/* Timer 0 counts lengths in 16 bits; timer 2 reloads 16 bits itself, timer 1 8 bits. */
void TonbrekTimerInit(void)
{
	TonbrekFoundTmod = TMOD;
	TonbrekFoundEa = EA;
	TonbrekFoundEt0 = ET0;
	TonbrekFoundEtone = TONBREK_TONE_ENABLE;
	TonbrekFoundPt0 = PT0;
	TonbrekFoundPtone = TONBREK_TONE_PRIORITY;
	TonbrekFoundTr0 = TR0;
	TR0 = 0;
#if TONBREK_TONE_TIMER == 2
	TonbrekFoundT2con = T2CON;
	T2CON = 0x00;
	TMOD = (TMOD & 0xF0) | 0x01;
#else
	TonbrekFoundTr1 = TR1;
	TR1 = 0;
	TMOD = 0x21;
#endif
	TH0 = 0xFF;			/* the first note starts at once */
	TL0 = 0xFF;
	TF0 = 0;
	TONBREK_TONE_FLAG = 0;
	TonbrekPhaseWraps = 0;
	PT0 = 0;
	TONBREK_TONE_PRIORITY = 1;	/* the tone never waits: a steady pitch */
	ET0 = 1;
	TONBREK_TONE_ENABLE = 1;
	EA = 1;
	TR0 = 1;
}

/* Tone: toggles the beeper every half period */
void TonbrekToneInterrupt(void) TONBREK_INTERRUPT(TONBREK_TONE_VECTOR)
{
#if TONBREK_TONE_TIMER == 2
	TF2 = 0;
	TonbrekBeeper = !TonbrekBeeper;
#else
	if (--TonbrekToneCount == 0) {
		TonbrekToneCount = TonbrekTonePrescale;
		TonbrekBeeper = !TonbrekBeeper;
	}
#endif
}

unsigned char TonbrekBusy(void)
{
	return TonbrekPlaying;
}

void TonbrekLoop(unsigned char on)
{
	TonbrekLoopAsked = on;
}

/* Silences the beeper and gives back the timers and interrupts as they were found. */
static void TonbrekHalt(void)
{
	if (!TonbrekPlaying)
		return;
	ET0 = 0;
	TONBREK_TONE_ENABLE = 0;
	TR0 = 0;
	TONBREK_TONE_RUN = 0;
	TF0 = 0;
	TONBREK_TONE_FLAG = 0;
	TonbrekBeeper = TONBREK_BEEPER_IDLE;
	TMOD = (TMOD & ~TONBREK_TMOD_BITS) | (TonbrekFoundTmod & TONBREK_TMOD_BITS);
#if TONBREK_TONE_TIMER == 2
	T2CON = TonbrekFoundT2con;
#else
	TR1 = TonbrekFoundTr1;
#endif
	TR0 = TonbrekFoundTr0;
	PT0 = TonbrekFoundPt0;
	TONBREK_TONE_PRIORITY = TonbrekFoundPtone;
	TonbrekPlaying = 0;
	ET0 = TonbrekFoundEt0;
	TONBREK_TONE_ENABLE = TonbrekFoundEtone;
	EA = TonbrekFoundEa;
}

void TonbrekStop(void)
{
	TonbrekLoopAsked = 0;
	TonbrekHalt();
}

#ifdef __SDCC
#pragma nooverlay	/* called from an interrupt too: its locals must be its own */
#endif
/* Reads the next note's pitch: the tone timer's reload, a rest, or the end. */
static void TonbrekPrepare(void)
{
	unsigned char pitch = TonbrekNext[0], semitone;
	unsigned int half;
#if TONBREK_TONE_TIMER == 1
	unsigned int step;
#endif

	if (pitch == 0 && TonbrekLooping)
		pitch = *(TonbrekNext = TonbrekTune);
	TonbrekAtEnd = (pitch == 0);
	TonbrekNext += 2;
	semitone = pitch % TONBREK_TEN - 1;
	half = pitch / TONBREK_TEN % TONBREK_TEN - 1;	/* the register, from 0 */
	TonbrekRest = (semitone >= 7 || half >= 3);
	if (TonbrekRest)
		return;
	semitone = TonbrekDegreeSemitone[semitone] + (pitch >= 100) + TonbrekTranspose + 12 * half;
	pitch = semitone / (unsigned char)12;		/* octaves above the lowest */
	half = (TonbrekSemitoneHalf[semitone % (unsigned char)12] + (2 << pitch)) >> (pitch + 2);
#if TONBREK_TONE_TIMER == 2
	TonbrekToneReload = -half;
#else
	/* The fewest overflows of at most 256 cycles, each half / count cycles (rounded),
	   divided by shifts and subtractions: no library division in an interrupt. */
	pitch = (half + 255) >> 8;
	half += pitch >> 1;
	TonbrekToneReload = 0;
	for (step = (unsigned int)pitch << 8; step >= pitch; step >>= 1) {
		TonbrekToneReload <<= 1;
		if (half >= step) {
			half -= step;
			TonbrekToneReload++;
		}
	}
	TonbrekToneReload = (unsigned int)pitch << 8 | (unsigned char)-TonbrekToneReload;
#endif
}

/* Phase: ends a note's sounding or silent part and times the next from this overflow. */
void TonbrekPhaseInterrupt(void) TONBREK_INTERRUPT(1)
{
	unsigned long phase;
	unsigned int first;

	if (TonbrekPhaseWraps != 0) {
		TonbrekPhaseWraps--;
		TH0 |= 0x80;		/* the next overflow 32768 cycles after this one */
		return;
	}
	if (TonbrekSounding) {
		TONBREK_TONE_RUN = 0;
		TONBREK_TONE_FLAG = 0;
		TonbrekBeeper = TONBREK_BEEPER_IDLE;
		TonbrekSounding = 0;
#if TONBREK_TONE_TIMER == 2
		RCAP2H = TH2 = TonbrekToneReload >> 8;
		RCAP2L = TL2 = TonbrekToneReload;
#else
		TH1 = TL1 = TonbrekToneReload;
		TonbrekToneCount = TonbrekTonePrescale = TonbrekToneReload >> 8;
#endif
	} else {
		TonbrekNoteEnds = 1;		/* with its silence */
	}
	if (TonbrekNoteEnds) {
		if (TonbrekAtEnd) {
			TonbrekHalt();
			return;
		}
		if (!TonbrekRest) {
			TonbrekBeeper = !TONBREK_BEEPER_IDLE;
			TONBREK_TONE_RUN = 1;
		}
		TonbrekSounding = 1;
		TonbrekLength = TonbrekNext[-1];
	}
	phase = TonbrekWhole >> TonbrekNoteShift[TonbrekLength % TONBREK_TEN];
	if (TonbrekLength >= 100)
		phase += phase >> 1;
	TonbrekNoteEnds = 0;
	switch (TonbrekLength / TONBREK_TEN % TONBREK_TEN) {
	case 1:				/* legato: no silence */
		TonbrekNoteEnds = 1;
		break;
	case 2:				/* staccato: half sounds, half is silent */
		phase >>= 1;
		break;
	default:
		if (TonbrekSounding)
			phase -= (phase >> 3) * (8 - TONBREK_SOUNDING_EIGHTHS);
		else
			phase = (phase >> 3) * (8 - TONBREK_SOUNDING_EIGHTHS);
	}

	/* The odd rest first, then whole wraps, counted from this overflow */
	if (phase < TONBREK_SHORTEST)
		phase = TONBREK_SHORTEST;
	TonbrekPhaseWraps = phase >> 15;
	first = (unsigned int)phase & 0x7FFF;
	if (TonbrekPhaseWraps != 0) {
		TonbrekPhaseWraps--;
		first |= 0x8000;
	}
	first = TONBREK_TIMER_HELD - first;
	TR0 = 0;
	first += TL0;
	first += (unsigned int)TH0 << 8;
	TL0 = first;
	TH0 = first >> 8;
	TR0 = 1;
	if (TonbrekSounding)
		TonbrekPrepare();
}

/* Starts a tune and returns at once; it plays from the interrupts. */
void TonbrekStart(unsigned char TONBREK_CODE *tune, unsigned char key, unsigned char octave, unsigned int speed)
{
	TonbrekHalt();
	TonbrekLooping = TonbrekLoopAsked;
	TonbrekLoopAsked = 0;
	TonbrekBeeper = TONBREK_BEEPER_IDLE;
	TonbrekTranspose = key % (unsigned char)12;
	if (octave >= 2)
		TonbrekTranspose += 12;
	if (octave >= 3)
		TonbrekTranspose += 12;
	TonbrekWhole = TONBREK_WHOLE_CYCLES(TONBREK_CRYSTAL_HZ,
		speed < 1 ? 1 : speed > TONBREK_SPEED_MAX ? TONBREK_SPEED_MAX : speed);
	TonbrekTune = TonbrekNext = tune;
	TonbrekPrepare();
	if (TonbrekAtEnd)
		return;
	/* Begin as if a legato note were ending: the first note follows at once. */
	TonbrekSounding = 1;
	TonbrekNoteEnds = 1;
	TonbrekPlaying = 1;
	TonbrekTimerInit();
}

void Play(unsigned char TONBREK_CODE *tune, unsigned char key, unsigned char octave, unsigned int speed)
{
	TonbrekLoopAsked = 0;
	TonbrekStart(tune, key, octave, speed);
	while (TonbrekBusy())
		;
}

#endif /* TONBREK_TABLES_ONLY */
#endif /* TONBREK_IMPLEMENTATION */

/*
 * Appendix: three sample tunes, converted by Kelvane.
 * Each plays with Play(Music_Code, 0, 2, 120).

// Two tigers (liang zhi lao hu)
unsigned char code Music_Code[]={ 0x15,0x02, 0x16,0x02, 0x17,0x02, 0x15,0x02, 0x15,0x02,
                                  0x16,0x02, 0x17,0x02, 0x15,0x02, 0x17,0x02, 0x18,0x02,
                                  0x19,0x01, 0x17,0x02, 0x18,0x02, 0x19,0x01, 0x19,0x03,
                                  0x1A,0x03, 0x19,0x03, 0x18,0x03, 0x17,0x02, 0x15,0x02,
                                  0x19,0x03, 0x1A,0x03, 0x19,0x03, 0x18,0x03, 0x17,0x02,
                                  0x15,0x02, 0x15,0x02, 0x0F,0x02, 0x15,0x01, 0x15,0x02,
                                  0x0F,0x02, 0x15,0x01, 0x00,0x00 };

// Twinkle, twinkle, little star
unsigned char code Music_Code[]={ 0x15,0x02, 0x15,0x02, 0x19,0x02, 0x19,0x02, 0x1A,0x02,
                                  0x1A,0x02, 0x19,0x01, 0x18,0x02, 0x18,0x02, 0x17,0x02,
                                  0x17,0x02, 0x16,0x02, 0x16,0x02, 0x15,0x01, 0x19,0x02,
                                  0x19,0x02, 0x18,0x02, 0x18,0x02, 0x17,0x02, 0x17,0x02,
                                  0x16,0x01, 0x19,0x02, 0x19,0x02, 0x18,0x02, 0x18,0x02,
                                  0x17,0x02, 0x17,0x02, 0x16,0x01, 0x15,0x02, 0x15,0x02,
                                  0x19,0x02, 0x19,0x02, 0x1A,0x02, 0x1A,0x02, 0x19,0x01,
                                  0x18,0x02, 0x18,0x02, 0x17,0x02, 0x17,0x02, 0x16,0x02,
                                  0x16,0x02, 0x15,0x01, 0x00,0x00 };

// Ode to joy
unsigned char code Music_Code[]={ 0x17,0x02, 0x17,0x02, 0x18,0x02, 0x19,0x02, 0x19,0x02,
                                  0x18,0x02, 0x17,0x02, 0x16,0x02, 0x15,0x02, 0x15,0x02,
                                  0x16,0x02, 0x17,0x02, 0x17,0x66, 0x16,0x03, 0x16,0x01,
                                  0x17,0x02, 0x17,0x02, 0x18,0x02, 0x19,0x02, 0x19,0x02,
                                  0x18,0x02, 0x17,0x02, 0x16,0x02, 0x15,0x02, 0x15,0x02,
                                  0x16,0x02, 0x17,0x02, 0x16,0x66, 0x15,0x03, 0x15,0x01,
                                  0x16,0x02, 0x16,0x02, 0x17,0x02, 0x15,0x02, 0x16,0x02,
                                  0x17,0x03, 0x18,0x03, 0x17,0x02, 0x15,0x02, 0x16,0x02,
                                  0x17,0x03, 0x18,0x03, 0x17,0x02, 0x16,0x02, 0x15,0x02,
                                  0x16,0x02, 0x0F,0x01, 0x17,0x02, 0x17,0x02, 0x18,0x02,
                                  0x19,0x02, 0x19,0x02, 0x18,0x02, 0x17,0x02, 0x16,0x02,
                                  0x15,0x02, 0x15,0x02, 0x16,0x02, 0x17,0x02, 0x16,0x66,
                                  0x15,0x03, 0x15,0x01, 0x00,0x00 };
*/

#endif /* TONBREK_H */
