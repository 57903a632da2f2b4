/* Tonbrek.h -- 8051 music player library */
/* SPDX-License-Identifier: 0BSD */
/***************************************************************************
 *                                                                         *
 *  Tonbrek: plays numbered-notation tunes on a beeper                     *
 *  Copyright (c) 2026 the Kelvane project. 0BSD: no notice needed         *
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
 * player itself. The player is written for SDCC (sdcc -mmcs51), in any of
 * its memory models.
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
 *  a sharp or dotted digit of 2 counts as 1. Kelvane prints arrays in
 *  Keil's spelling, unsigned char code: under SDCC, #define code __code
 *  before them.
 *
 * Calling the player
 * ------------------
 *  Play(tune, key, octave, speed);
 *	tune	the array above, e.g. Music_Code
 *	key	0..11, semitones by which the whole tune is raised
 *	octave	1 = an octave down, 2 = as written, 3 = an octave up
 *	speed	1..TONBREK_SPEED_MAX (1200), quarter notes a minute: larger
 *		is faster. Other values play at the nearest end of the range.
 *  Play returns when the tune has ended, or has been stopped, with 0. To play
 *  in the background:
 *	TonbrekStart(tune, key, octave, speed);	returns at once, with 0
 *	TonbrekBusy()	non-zero while a tune plays
 *	TonbrekStop();	silences it at once, from main or from an interrupt
 *			routine of either priority; one that comes while
 *			TonbrekStart runs keeps that tune from starting
 *	TonbrekLoop(1);	just before TonbrekStart: that tune repeats until
 *			stopped. The request holds for the next start only;
 *			TonbrekStop and Play drop it.
 *  Start tunes from one place, main or one interrupt routine. Where the file
 *  that holds main lacks this header, and so the player's interrupt vectors
 *  (SDCC writes them there), a tune does not start: Play and TonbrekStart
 *  return TONBREK_VECTORS_MISSING at once.
 *  Every part of every note, sixty-fourths included, starts and ends within
 *  a few machine cycles of its time at any speed and crystal; the first note
 *  of a tune is 5 cycles short of its value. Every pitch is a whole number of
 *  machine cycles a period, the nearest to a table of whole hertz: within
 *  0.41% of equal temperament from C2 to B7 at any crystal from 6 to 24 MHz
 *  (0.408%, B7 at 6.046 MHz, the worst; 0.23% at 12 MHz).
 *
 * What a tune borrows
 * -------------------
 *	timer 0		the lengths; its interrupt at low priority
 *	tone timer	the pitch; its interrupt at high priority
 *	EA		set: the tune plays from interrupts. Play gives back
 *			what it found; TonbrekStart leaves it set.
 *	beeper pin	rests at TONBREK_BEEPER_IDLE; the tone toggles it
 *  When the tune ends or is stopped, the two timers' registers (TMOD's
 *  halves, TH0 TL0, TH1 TL1 or TH2 TL2 RCAP2H RCAP2L T2CON T2MOD), their run
 *  and overflow flags, and their enable and priority bits are as found.
 *  The program's own interrupt routines delay the start or end of a note
 *  that falls while they run, by as long as they run; the next keeps its
 *  time. One of high priority holds the tone back too: notes whose half
 *  period is shorter than the routine lose toggles while it runs (a 200 us
 *  routine: notes above about 2.5 kHz). The player's interrupt that starts a
 *  note runs at low priority for up to 830 machine cycles at 12 MHz, 940 at
 *  6 MHz, the tone's interrupts that come meanwhile included.
 *
 *  The serial port while a tune plays, by what makes its baud rate:
 *	baud rate from	tone timer 2		tone timer 1
 *	timer 1		keeps working		stops; restored after
 *	timer 2		stops; restored after	keeps working
 *	modes 0 and 2	keep working		keep working
 *
 *  Settings, each defined before the #include or left to its default, the
 *  same in every file (files that differ fail the link):
 *	TONBREK_CRYSTAL_HZ	6000000..24000000, 12 clocks a machine cycle
 *	TONBREK_BEEPER_PORT	0x80 P0, 0x90 P1, 0xA0 P2 or 0xB0 P3
 *	TONBREK_BEEPER_BIT	0..7, the pin in that port
 *	TONBREK_BEEPER_IDLE	the level the pin rests at, the beeper silent:
 *				1 for a PNP transistor or a beeper from the pin
 *				to the supply, 0 for an NPN one or a ULN2003
 *	TONBREK_TONE_TIMER	2, or 1 for chips with only timers 0 and 1
 */

#ifndef TONBREK_H
#define TONBREK_H

/* The 8051 register header. A host compiler that models the player defines
   TONBREK_TABLES_ONLY and reads only the settings and tables. */
#if defined(TONBREK_TABLES_ONLY)
#define TONBREK_CODE		const
#elif defined(__SDCC_mcs51)
#include <8052.h>
#define TONBREK_CODE		__code
#else
#error "Tonbrek.h is written for SDCC's 8051 target: sdcc -mmcs51"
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
#ifndef TONBREK_BEEPER_IDLE
#define TONBREK_BEEPER_IDLE	1		/* the level the pin rests at */
#endif
#ifndef TONBREK_TONE_TIMER
#define TONBREK_TONE_TIMER	2
#endif
#define TONBREK_SPEED_MAX	1200

#if TONBREK_CRYSTAL_HZ < 6000000 || TONBREK_CRYSTAL_HZ > 24000000
#error "TONBREK_CRYSTAL_HZ must lie between 6000000 and 24000000 (hertz)"
#endif
#if TONBREK_BEEPER_PORT != 0x80 && TONBREK_BEEPER_PORT != 0x90 && TONBREK_BEEPER_PORT != 0xA0 && TONBREK_BEEPER_PORT != 0xB0
#error "TONBREK_BEEPER_PORT must be 0x80 (P0), 0x90 (P1), 0xA0 (P2) or 0xB0 (P3)"
#endif
#if TONBREK_BEEPER_BIT < 0 || TONBREK_BEEPER_BIT > 7
#error "TONBREK_BEEPER_BIT must be 0 to 7"
#endif
#if TONBREK_BEEPER_IDLE != 0 && TONBREK_BEEPER_IDLE != 1
#error "TONBREK_BEEPER_IDLE must be 1 (the pin rests high) or 0 (it rests low)"
#endif
#if TONBREK_TONE_TIMER != 1 && TONBREK_TONE_TIMER != 2
#error "TONBREK_TONE_TIMER must be 2 (an 8052's timer 2) or 1"
#endif

/* Everything is timed in machine cycles of the crystal. The shortest parts
   of a note, at the top speed, outlast the interrupts that begin them: the
   silent eighth of a sixty-fourth the one that ends a sound (under 150
   cycles), the sounding half of a staccato one the one that starts a note
   (under 700 cycles, its tone's interrupts included: 623 measured at 6 MHz). */
#define TONBREK_WHOLE_CYCLES(crystal, speed)	((unsigned long)(crystal) / 12 * 240 / (speed))
#if TONBREK_CRYSTAL_HZ / 12 * 240 / TONBREK_SPEED_MAX / 64 / 8 < 150 || \
	TONBREK_CRYSTAL_HZ / 12 * 240 / TONBREK_SPEED_MAX / 64 / 2 < 700
#error "TONBREK_CRYSTAL_HZ is too slow to time a sixty-fourth at TONBREK_SPEED_MAX"
#endif

/* The player, declared for every file that includes this header */
#ifndef TONBREK_TABLES_ONLY
#if TONBREK_TONE_TIMER == 2
#define TONBREK_TONE_VECTOR	5
#else
#define TONBREK_TONE_VECTOR	3
#endif
#define TONBREK_VECTORS_MISSING	1	/* what Play and TonbrekStart return when no tune can start */
unsigned char Play(unsigned char TONBREK_CODE *tune, unsigned char key, unsigned char octave, unsigned int speed) __reentrant;
unsigned char TonbrekStart(unsigned char TONBREK_CODE *tune, unsigned char key, unsigned char octave, unsigned int speed) __reentrant;
unsigned char TonbrekBusy(void);
void TonbrekStop(void);
void TonbrekLoop(unsigned char on);
void TonbrekPhaseInterrupt(void) __interrupt(1) __naked;
void TonbrekToneInterrupt(void) __interrupt(TONBREK_TONE_VECTOR) __naked;

/* The settings must agree in every file: each file defines these names at its
   settings, and the linker takes a name defined twice only at one value. Files
   that disagree fail the link with "Multiple definition of" the name. They
   take no memory. */
__code __at (TONBREK_TONE_TIMER) unsigned char TonbrekSameToneTimerInEveryFile;
__code __at (TONBREK_CRYSTAL_HZ) unsigned char TonbrekSameCrystalInEveryFile;
__code __at (TONBREK_BEEPER_PORT + TONBREK_BEEPER_BIT) unsigned char TonbrekSameBeeperPinInEveryFile;
__code __at (TONBREK_BEEPER_IDLE) unsigned char TonbrekSameBeeperIdleInEveryFile;
#endif

#if defined(TONBREK_IMPLEMENTATION) || defined(TONBREK_TABLES_ONLY)

/* Period of a tone two octaves below the middle one, in half cycles */
#define TONBREK_PERIOD_HALVES(crystal, hz)	(((unsigned long)(crystal) * 2 + 3 * (hz) / 2) / (3 * (hz)))
#define TONBREK_PERIOD_OF(hz)	TONBREK_PERIOD_HALVES(TONBREK_CRYSTAL_HZ, hz),

/* Frequencies in hertz of the twelve semitones of the middle octave */
#define TONBREK_SEMITONE_HZ(X)					\
	X(262)	X(277)	X(294)	X(311)	X(330)	X(349)	/* C  C# D  D# E  F  */ \
	X(370)	X(392)	X(415)	X(440)	X(466)	X(494)	/* F# G  G# A  A# B  */
unsigned int TONBREK_CODE TonbrekSemitonePeriod[12] = { TONBREK_SEMITONE_HZ(TONBREK_PERIOD_OF) };

/* Position of the degrees 1..7 among the twelve semitones */
unsigned char TONBREK_CODE TonbrekDegreeSemitone[7] = { 0, 2, 4, 5, 7, 9, 11 };

/* Note value by exponent digit: a whole note divided by 1, 2, 4 ... 64, as a shift */
unsigned char TONBREK_CODE TonbrekNoteShift[10] = { 0, 1, 2, 3, 4, 5, 6, 6, 6, 6 };

#ifndef TONBREK_TABLES_ONLY

__sbit __at (TONBREK_BEEPER_PORT + TONBREK_BEEPER_BIT) TonbrekBeeper;
__sfr __at (0xC9) TonbrekT2mod;		/* timer 2's mode on chips that have it */

/* The two timers' reload values. Timer 0 times a part of a note as a first
   stretch and then whole 32768-cycle wraps; it adds the negated first stretch
   to its count since the overflow, standing still for TONBREK_PHASE_HELD
   cycles while it does (the instructions of TonbrekCommit). Everything the
   interrupts share lies in internal RAM. */
#define TONBREK_PHASE_HELD	9
__data unsigned int TonbrekPhaseReload;		/* timer 0: the part now timed, or the silence to come */
__data unsigned int TonbrekPhaseWraps;		/* wraps left in this part */
__data unsigned int TonbrekSilenceWraps;	/* wraps of the silence to come */
__data unsigned int TonbrekToneNext;		/* tone timer: the next note's long half, negated */
/* The tone timer's first count falls short of a half period by the cycles
   from the sound's first edge to the timer's start and from its overflow to
   the toggle (TONBREK_TONE_LEAD; for timer 1's 16-bit halves, WIDE_LEAD):
   the first half lasts as long as the others. */
#if TONBREK_TONE_TIMER == 1
#define TONBREK_TONE_HELD	10		/* cycles timer 1 stands still in a 16-bit reload: its instructions */
__data unsigned int TonbrekToneReload;		/* what each half period adds to timer 1 */
#define TONBREK_TONE_LEAD	25
#define TONBREK_TONE_WIDE_LEAD	36
#else
#define TONBREK_TONE_LEAD	21
#endif

/* The tune, and the note that starts next */
unsigned char TONBREK_CODE * __data TonbrekTune;
unsigned char TONBREK_CODE * __data TonbrekNext;
__data unsigned char TonbrekTranspose;		/* semitones above the lowest octave */
__data unsigned long TonbrekWhole;		/* a whole note in machine cycles */
volatile __bit TonbrekPlaying;
volatile __bit TonbrekStopAsked;	/* a stop came since TonbrekStart began */
__bit TonbrekLoopAsked, TonbrekLooping;
__bit TonbrekSilenceAhead;	/* the sound now playing ends before the note does */
__bit TonbrekSounds;		/* the part that begins next sounds */
__bit TonbrekReadLater;		/* the next note is read when the silence begins */
__bit TonbrekSilenceBegan;	/* the part that began is a staccato silence */
__bit TonbrekAtEnd, TonbrekRest, TonbrekNextOdd;	/* the next note */
__bit TonbrekToneOdd;		/* the period is odd: its halves alternate */
__bit TonbrekReloadLong;	/* the tone timer's reload now holds the long half */

/* The chip as the player found it */
__data unsigned char TonbrekFoundTmod, TonbrekFoundTh0, TonbrekFoundTl0;
__bit TonbrekFoundEa, TonbrekFoundTr0, TonbrekFoundTf0, TonbrekFoundEt0, TonbrekFoundPt0;
__bit TonbrekFoundEtone, TonbrekFoundPtone;

#define TONBREK_TEN	((unsigned char)10)	/* so digits take the 8051's own division */
#if TONBREK_BEEPER_IDLE		/* in assembly, by the pin's idle level */
#define TONBREK_SET_IDLE	setb
#else
#define TONBREK_SET_IDLE	clr
#endif
#if TONBREK_TONE_TIMER == 2
#define TONBREK_TONE_RUN	TR2
#define TONBREK_TONE_RUN_ASM	_TR2
#define TONBREK_TONE_FLAG_ASM	_TF2
#define TONBREK_TONE_ENABLE	ET2
#define TONBREK_TONE_PRIORITY	PT2
#define TONBREK_TMOD_BITS	0x0F		/* timer 0's half */
__data unsigned char TonbrekFoundT2con, TonbrekFoundT2mod;
__data unsigned char TonbrekFoundRcap2h, TonbrekFoundRcap2l, TonbrekFoundTh2, TonbrekFoundTl2;
#else
#define TONBREK_TONE_RUN	TR1
#define TONBREK_TONE_RUN_ASM	_TR1
#define TONBREK_TONE_FLAG_ASM	_TF1
#define TONBREK_TONE_ENABLE	ET1
#define TONBREK_TONE_PRIORITY	PT1
#define TONBREK_TMOD_BITS	0xFF
__data unsigned char TonbrekFoundTh1, TonbrekFoundTl1;
__bit TonbrekFoundTr1, TonbrekFoundTf1;
__bit TonbrekToneWide;		/* a half period over 256 cycles: 16-bit reloads */
#endif

/* Timer 0 counts lengths in 16 bits, timer 2 reloads 16 bits itself; timer 1
   reloads 8 bits itself or, for longer half periods, 16 bits from its
   interrupt. A stop that came while the tune was made ready holds: nothing
   starts. */
static void TonbrekTimerInit(void) __critical
{
	if (TonbrekStopAsked)
		return;
	TonbrekFoundTmod = TMOD;
	TonbrekFoundTh0 = TH0;
	TonbrekFoundTl0 = TL0;
	TonbrekFoundTr0 = TR0;
	TonbrekFoundTf0 = TF0;
	TonbrekFoundEt0 = ET0;
	TonbrekFoundPt0 = PT0;
	TonbrekFoundEtone = TONBREK_TONE_ENABLE;
	TonbrekFoundPtone = TONBREK_TONE_PRIORITY;
	TR0 = 0;
#if TONBREK_TONE_TIMER == 2
	TonbrekFoundT2con = T2CON;
	TonbrekFoundT2mod = TonbrekT2mod;
	TonbrekFoundRcap2h = RCAP2H;
	TonbrekFoundRcap2l = RCAP2L;
	TonbrekFoundTh2 = TH2;
	TonbrekFoundTl2 = TL2;
	T2CON = 0x00;
	TonbrekT2mod = 0x00;
	TMOD = (TMOD & 0xF0) | 0x01;
#else
	TonbrekFoundTr1 = TR1;
	TonbrekFoundTf1 = TF1;
	TonbrekFoundTh1 = TH1;
	TonbrekFoundTl1 = TL1;
	TR1 = 0;
	TF1 = 0;
	TMOD = 0x21;
#endif
	TH0 = 0xFF;			/* the first note starts at once */
	TL0 = 0xFF;
	TF0 = 0;
	PT0 = 0;
	TONBREK_TONE_PRIORITY = 1;	/* the tone never waits for the lengths */
	ET0 = 1;
	TONBREK_TONE_ENABLE = 1;
	TonbrekBeeper = TONBREK_BEEPER_IDLE;	/* each sound begins with an edge away from it */
	TonbrekPlaying = 1;
	TR0 = 1;
}

/* Tone: toggles the beeper every half period. The halves of an odd period
   under 512 cycles alternate, the long one first: the reload for the half
   after next changes by one cycle at each toggle. The pin's level is never
   read, since a transistor's base can hold it at the other level. Timer 1
   counts such short halves in 8 bits and reloads itself; longer ones, two
   equal halves, it counts in 16 bits from the overflow, the interrupt adding
   the next. */
#if TONBREK_TONE_TIMER == 2
void TonbrekToneInterrupt(void) __interrupt(5) __naked
{
	__asm
	clr	_TF2
	cpl	_TonbrekBeeper
	jnb	_TonbrekToneOdd, 00001$
	cpl	_TonbrekReloadLong
	jb	_TonbrekReloadLong, 00002$
	inc	_RCAP2L
	reti
00002$:
	dec	_RCAP2L
00001$:
	reti
	__endasm;
}
#else
void TonbrekToneInterrupt(void) __interrupt(3) __naked
{
	__asm
	jb	_TonbrekToneWide, 00003$
	cpl	_TonbrekBeeper
	jnb	_TonbrekToneOdd, 00001$
	cpl	_TonbrekReloadLong
	jb	_TonbrekReloadLong, 00002$
	inc	_TH1
	reti
00002$:
	dec	_TH1
00001$:
	reti
00003$:
	push	acc
	push	psw
	clr	_TR1
	cpl	_TonbrekBeeper
	mov	a, _TL1
	add	a, _TonbrekToneReload
	mov	_TL1, a
	mov	a, _TH1
	addc	a, (_TonbrekToneReload + 1)
	mov	_TH1, a
	jnc	00004$
	mov	_TL1, #0xFF
	mov	_TH1, #0xFF
00004$:
	setb	_TR1
	pop	psw
	pop	acc
	reti
	__endasm;
}
#endif

unsigned char TonbrekBusy(void)
{
	return TonbrekPlaying;
}

void TonbrekLoop(unsigned char on)
{
	TonbrekLoopAsked = on;
}

/* Silences the beeper and gives back the timers and interrupt bits as they
   were found; from any context, at any moment. */
static void TonbrekHalt(void)
{
	__critical {
		if (TonbrekPlaying) {
			TonbrekPlaying = 0;
			ET0 = 0;
			TONBREK_TONE_ENABLE = 0;
			TR0 = 0;
			TONBREK_TONE_RUN = 0;
			TonbrekBeeper = TONBREK_BEEPER_IDLE;
			TMOD = (TMOD & ~TONBREK_TMOD_BITS) | (TonbrekFoundTmod & TONBREK_TMOD_BITS);
			TH0 = TonbrekFoundTh0;
			TL0 = TonbrekFoundTl0;
			TF0 = TonbrekFoundTf0;
			TR0 = TonbrekFoundTr0;
#if TONBREK_TONE_TIMER == 2
			TH2 = TonbrekFoundTh2;
			TL2 = TonbrekFoundTl2;
			RCAP2H = TonbrekFoundRcap2h;
			RCAP2L = TonbrekFoundRcap2l;
			TonbrekT2mod = TonbrekFoundT2mod;
			T2CON = TonbrekFoundT2con;
#else
			TH1 = TonbrekFoundTh1;
			TL1 = TonbrekFoundTl1;
			TF1 = TonbrekFoundTf1;
			TR1 = TonbrekFoundTr1;
#endif
			PT0 = TonbrekFoundPt0;
			TONBREK_TONE_PRIORITY = TonbrekFoundPtone;
			ET0 = TonbrekFoundEt0;
			TONBREK_TONE_ENABLE = TonbrekFoundEtone;
		}
	}
}

void TonbrekStop(void)
{
	TonbrekLoopAsked = 0;
	TonbrekStopAsked = 1;
	TonbrekHalt();
}

/* Reads the next note's pitch: the tone timer's reload, a rest, or the end. */
static void TonbrekPrepare(void)
{
	unsigned char pitch = TonbrekNext[0], semitone, octaves;
	unsigned int period;

	if (pitch == 0 && TonbrekLooping)
		pitch = *(TonbrekNext = TonbrekTune);
	TonbrekAtEnd = (pitch == 0);
	semitone = pitch % TONBREK_TEN - 1;
	octaves = pitch / TONBREK_TEN % TONBREK_TEN - 1;	/* the register, from 0 */
	TonbrekRest = (semitone >= 7 || octaves >= 3);
	if (TonbrekRest)
		return;
	semitone = TonbrekDegreeSemitone[semitone] + (pitch >= 100) + TonbrekTranspose + 12 * octaves;
	octaves = semitone / (unsigned char)12;
	/* The lowest octave's period in half cycles, halved once for each octave
	   above it and once more for whole cycles, rounded */
	period = ((TonbrekSemitonePeriod[semitone % (unsigned char)12] >> octaves) + 1) >> 1;
	/* Halves alternate only where a cycle more matters: in periods under 512
	   cycles, whose long half fits the low byte of the reload. */
	TonbrekNextOdd = period < 512 && (period & 1);
	TonbrekToneNext = -((period + 1) >> 1);
}

/* Timer 0 times the part from the overflow that began it: stopped, it adds
   the negated first stretch to its count. A part already over ends at once. */
static void TonbrekCommit(void) __naked
{
	__asm
	clr	_TR0
	mov	a, _TL0
	add	a, _TonbrekPhaseReload
	mov	_TL0, a
	mov	a, _TH0
	addc	a, (_TonbrekPhaseReload + 1)
	mov	_TH0, a
	jnc	00001$
	mov	_TL0, #0xFF
	mov	_TH0, #0xFF
00001$:
	setb	_TR0
	ret
	__endasm;
}

/* Times the note that begins: its sounding part from this overflow, its
   silence for later. Its value, a whole note shifted by the exponent and a
   half more for a dot, goes in r4..r7, the silence in r0..r3: half the value
   for staccato, the last eighth for an ordinary note, none for legato or a
   rest. Each part becomes a first stretch (timer 0's reload) and wraps. */
#if TONBREK_SOUNDING_EIGHTHS != 7
#error "TonbrekTimeNote takes an ordinary note's silence as the last eighth of its value"
#endif
static void TonbrekTimeNote(void) __naked
{
	__asm
	mov	dpl, _TonbrekNext
	mov	dph, (_TonbrekNext + 1)
	inc	dptr
	clr	a
	movc	a, @a+dptr
	mov	b, #10
	div	ab
	xch	a, b
	mov	dptr, #_TonbrekNoteShift
	movc	a, @a+dptr
	mov	r0, a
	inc	r0
	mov	r4, _TonbrekWhole
	mov	r5, (_TonbrekWhole + 1)
	mov	r6, (_TonbrekWhole + 2)
	mov	r7, (_TonbrekWhole + 3)
	sjmp	00002$
00001$:
	clr	c
	lcall	00020$
00002$:
	djnz	r0, 00001$
	lcall	00010$			; r0..r3 = value / 2
	mov	a, b
	mov	b, #10
	div	ab			; a = the dotted digit, b = the articulation
	jz	00003$
	mov	a, r4			; dotted: value += value / 2
	add	a, r0
	mov	r4, a
	mov	a, r5
	addc	a, r1
	mov	r5, a
	mov	a, r6
	addc	a, r2
	mov	r6, a
	mov	a, r7
	addc	a, r3
	mov	r7, a
	lcall	00010$
00003$:
	clr	_TonbrekReadLater
	mov	a, b
	jb	_TonbrekRest, 00004$
	cjne	a, #1, 00005$
00004$:
	clr	a			; legato or a rest: no silence
	mov	r0, a
	mov	r1, a
	mov	r2, a
	mov	r3, a
	sjmp	00007$
00005$:
	cjne	a, #2, 00006$
	setb	_TonbrekReadLater	; staccato: half, the next note read in it
	sjmp	00007$
00006$:
	lcall	00011$			; ordinary: an eighth
	lcall	00011$
00007$:
	clr	c			; r4..r7 = the sounding part
	mov	a, r4
	subb	a, r0
	mov	r4, a
	mov	a, r5
	subb	a, r1
	mov	r5, a
	mov	a, r6
	subb	a, r2
	mov	r6, a
	mov	a, r7
	subb	a, r3
	mov	r7, a
	lcall	00030$
	mov	_TonbrekPhaseWraps, r6
	mov	(_TonbrekPhaseWraps + 1), r7
00040$:				; first no toggle due within 32 cycles, less than any half period
#if TONBREK_TONE_TIMER == 2
	jnb	_TR2, 00041$
	mov	a, _TH2
	cpl	a
	jnz	00041$
	mov	a, _TL2
#else
	jnb	_TR1, 00041$
	jnb	_TonbrekToneWide, 00042$
	mov	a, _TH1
	cpl	a
	jnz	00041$
00042$:
	mov	a, _TL1
#endif
	add	a, #32
	jc	00040$
00041$:
	mov	c, _EA			; timed from the overflow, the tone held back meanwhile
	clr	_EA
	mov	_F0, c
	jnb	_TonbrekPlaying, 00008$	; a stop came meanwhile: timer 0 stays as it left it
	lcall	_TonbrekCommit
00008$:
	mov	c, _F0
	mov	_EA, c
	mov	a, r0			; the silence, for later
	mov	r4, a
	orl	a, r1
	orl	a, r2
	orl	a, r3
	add	a, #0xFF
	mov	_TonbrekSilenceAhead, c
	mov	a, r1
	mov	r5, a
	mov	a, r2
	mov	r6, a
	mov	a, r3
	mov	r7, a
	lcall	00030$
	mov	_TonbrekSilenceWraps, r6
	mov	(_TonbrekSilenceWraps + 1), r7
	ret

00010$:					; r0..r3 = r4..r7 / 2
	clr	c
	mov	a, r7
	rrc	a
	mov	r3, a
	mov	a, r6
	rrc	a
	mov	r2, a
	mov	a, r5
	rrc	a
	mov	r1, a
	mov	a, r4
	rrc	a
	mov	r0, a
	ret
00011$:					; r0..r3 /= 2
	clr	c
	mov	a, r3
	rrc	a
	mov	r3, a
	mov	a, r2
	rrc	a
	mov	r2, a
	mov	a, r1
	rrc	a
	mov	r1, a
	mov	a, r0
	rrc	a
	mov	r0, a
	ret
00020$:					; r4..r7 /= 2, the carry shifted in
	mov	a, r7
	rrc	a
	mov	r7, a
	mov	a, r6
	rrc	a
	mov	r6, a
	mov	a, r5
	rrc	a
	mov	r5, a
	mov	a, r4
	rrc	a
	mov	r4, a
	ret
00030$:					; r4..r7 split: wraps in r7:r6, the first stretch negated into the reload
	mov	a, r5
	rlc	a
	mov	a, r6
	rlc	a
	mov	r6, a
	mov	a, r7
	rlc	a
	mov	r7, a
	mov	a, r5
	anl	a, #0x7F
	mov	r5, a
	mov	a, r6
	orl	a, r7
	jz	00031$
	mov	a, r6			; a wrap less, 32768 cycles more first
	jnz	00032$
	dec	r7
00032$:
	dec	r6
	mov	a, r5
	orl	a, #0x80
	mov	r5, a
00031$:
	clr	c
	mov	a, #TONBREK_PHASE_HELD
	subb	a, r4
	mov	_TonbrekPhaseReload, a
	clr	a
	subb	a, r5
	mov	(_TonbrekPhaseReload + 1), a
	ret
	__endasm;
}

/* Reads the next note, and whether the part after this one sounds. */
static void TonbrekReadNext(void)
{
	TonbrekPrepare();
	TonbrekSounds = !TonbrekSilenceAhead && !TonbrekRest && !TonbrekAtEnd;
}

/* Follows the phase interrupt where a part needs more: a note that begins is
   timed and the next note read, now or, after the short sound of a staccato
   note, when its silence begins. */
static void TonbrekPartBegins(void) __interrupt
{
	if (TonbrekSilenceBegan) {
		TonbrekReadNext();
	} else if (TonbrekAtEnd) {
		TonbrekHalt();
	} else {
		TonbrekTimeNote();
		TonbrekNext += 2;
		if (TonbrekReadLater)
			TonbrekSounds = 0;
		else
			TonbrekReadNext();
	}
}

/* Phase: at the end of each part, the next begins at once and the same time
   after the overflow whatever it is: the beeper and the tone timer are set
   from what was prepared, then the part is timed. A stop from an interrupt of
   higher priority waits until they are. */
void TonbrekPhaseInterrupt(void) __interrupt(1) __naked
{
	__asm
	push	acc
	push	psw
	mov	c, _EA
	clr	_EA
	mov	_F0, c
	jnb	_TonbrekPlaying, 00002$
	mov	a, _TonbrekPhaseWraps
	orl	a, (_TonbrekPhaseWraps + 1)
	jz	00001$
	mov	a, _TonbrekPhaseWraps		; a wrap: the next 32768 cycles later
	add	a, #0xFF
	mov	_TonbrekPhaseWraps, a
	mov	a, (_TonbrekPhaseWraps + 1)
	addc	a, #0xFF
	mov	(_TonbrekPhaseWraps + 1), a
	orl	_TH0, #0x80
00002$:
	mov	c, _F0
	mov	_EA, c
	pop	psw
	pop	acc
	reti
00001$:
	jnb	_TonbrekSounds, 00007$
	clr	TONBREK_TONE_RUN_ASM		; a sound begins
	clr	TONBREK_TONE_FLAG_ASM
	clr	_TonbrekReloadLong
#if TONBREK_BEEPER_IDLE
	nop					; a cycle later where the pin rests high, as sounds always began
#endif
	cpl	_TonbrekBeeper			; with an edge, at whatever level a legato note left the pin
	mov	c, _TonbrekNextOdd
	mov	_TonbrekToneOdd, c
	mov	a, (_TonbrekToneNext + 1)
#if TONBREK_TONE_TIMER == 2
	mov	_RCAP2H, a
	mov	a, _TonbrekToneNext		; the reload: the short half, the first the long one
	addc	a, #0x00
	mov	_RCAP2L, a
	mov	a, _TonbrekToneNext
	add	a, #TONBREK_TONE_LEAD
	mov	_TL2, a
	mov	a, (_TonbrekToneNext + 1)
	addc	a, #0x00
	mov	_TH2, a
	setb	_TR2
#else
	cpl	a
	jz	00003$
	anl	_TMOD, #0x0F			; a long half: 16-bit reloads
	orl	_TMOD, #0x10
	setb	_TonbrekToneWide
	mov	a, _TonbrekToneNext
	add	a, #TONBREK_TONE_HELD
	mov	_TonbrekToneReload, a
	mov	a, (_TonbrekToneNext + 1)
	addc	a, #0x00
	mov	(_TonbrekToneReload + 1), a
	mov	a, _TonbrekToneNext
	add	a, #TONBREK_TONE_WIDE_LEAD
	mov	_TL1, a
	mov	a, (_TonbrekToneNext + 1)
	addc	a, #0x00
	mov	_TH1, a
	setb	_TR1
	sjmp	00004$
00003$:
	anl	_TMOD, #0x0F			; a short half: 8-bit auto-reload
	orl	_TMOD, #0x20
	clr	_TonbrekToneWide
	mov	a, _TonbrekToneNext		; the reload: the short half, the first the long one
	addc	a, #0x00
	mov	_TH1, a
	mov	a, _TonbrekToneNext
	add	a, #TONBREK_TONE_LEAD
	mov	_TL1, a
	setb	_TR1
#endif
	sjmp	00004$
00007$:
	clr	TONBREK_TONE_RUN_ASM		; a silence begins
	TONBREK_SET_IDLE	_TonbrekBeeper
	clr	TONBREK_TONE_FLAG_ASM
00004$:
	clr	_TonbrekSilenceBegan
	jnb	_TonbrekSilenceAhead, 00005$
	clr	_TonbrekSilenceAhead		; the sound ends, its silence begins
	mov	_TonbrekPhaseWraps, _TonbrekSilenceWraps
	mov	(_TonbrekPhaseWraps + 1), (_TonbrekSilenceWraps + 1)
	mov	c, _TonbrekRest
	orl	c, _TonbrekAtEnd
	cpl	c
	mov	_TonbrekSounds, c
	lcall	_TonbrekCommit
	mov	c, _TonbrekReadLater
	mov	_TonbrekSilenceBegan, c
	jc	00005$
	ljmp	00002$
00005$:
	mov	c, _F0				; a note, or a staccato silence, begins
	mov	_EA, c
	pop	psw
	pop	acc
	ljmp	_TonbrekPartBegins
	__endasm;
}

/* A whole note at this speed in machine cycles: the cycles of a whole note at
   speed 1, already in TonbrekWhole, divided by shifts and subtractions. It
   keeps the caller's registers: SDCC assumes it does. */
static void TonbrekDivideWhole(unsigned int speed) __naked
{
	speed;
	__asm
	push	ar4
	push	ar5
	clr	a
	mov	r4, a			; r5:r4 the remainder
	mov	r5, a
	mov	b, #32
00001$:
	mov	a, _TonbrekWhole	; the next bit of the dividend into the remainder
	add	a, acc
	mov	_TonbrekWhole, a
	mov	a, (_TonbrekWhole + 1)
	rlc	a
	mov	(_TonbrekWhole + 1), a
	mov	a, (_TonbrekWhole + 2)
	rlc	a
	mov	(_TonbrekWhole + 2), a
	mov	a, (_TonbrekWhole + 3)
	rlc	a
	mov	(_TonbrekWhole + 3), a
	mov	a, r4
	rlc	a
	mov	r4, a
	mov	a, r5
	rlc	a
	mov	r5, a
	clr	c			; the speed fits in it: a quotient bit of 1
	mov	a, r4
	subb	a, dpl
	mov	a, r5
	subb	a, dph
	jc	00002$
	mov	r5, a
	mov	a, r4
	subb	a, dpl
	mov	r4, a
	orl	_TonbrekWhole, #1
00002$:
	djnz	b, 00001$
	pop	ar5
	pop	ar4
	ret
	__endasm;
}

/* Whether a vector jumps to the routine: SDCC writes them where main is */
#define TONBREK_VECTOR_BYTE(vector, i)	(((TONBREK_CODE unsigned char *)(vector))[i])
#define TONBREK_JUMPS_TO(vector, routine)	(TONBREK_VECTOR_BYTE(vector, 0) == 0x02 /* ljmp */ \
	&& TONBREK_VECTOR_BYTE(vector, 1) == (unsigned char)((unsigned int)(routine) >> 8) \
	&& TONBREK_VECTOR_BYTE(vector, 2) == (unsigned char)(unsigned int)(routine))

/* Starts a tune and returns at once; it plays from the interrupts. It does
   not start where the file that holds main lacks this header's interrupt
   vectors, nor when a stop comes before it is done. */
unsigned char TonbrekStart(unsigned char TONBREK_CODE *tune, unsigned char key, unsigned char octave, unsigned int speed) __reentrant
{
	TonbrekStopAsked = 0;
	TonbrekHalt();
	TonbrekLooping = TonbrekLoopAsked;
	TonbrekLoopAsked = 0;
	if (!TONBREK_JUMPS_TO(0x000B, TonbrekPhaseInterrupt)
	    || !TONBREK_JUMPS_TO(8 * TONBREK_TONE_VECTOR + 3, TonbrekToneInterrupt))
		return TONBREK_VECTORS_MISSING;
	TonbrekTranspose = key % (unsigned char)12;
	if (octave >= 2)
		TonbrekTranspose += 12;
	if (octave >= 3)
		TonbrekTranspose += 12;
	TonbrekWhole = TONBREK_WHOLE_CYCLES(TONBREK_CRYSTAL_HZ, 1);
	TonbrekDivideWhole(speed < 1 ? 1 : speed > TONBREK_SPEED_MAX ? TONBREK_SPEED_MAX : speed);
	TonbrekTune = TonbrekNext = tune;
	TonbrekPrepare();
	if (TonbrekAtEnd)
		return 0;
	/* The first overflow begins the first note */
	TonbrekPhaseWraps = 0;
	TonbrekSilenceAhead = 0;
	TonbrekSounds = !TonbrekRest;
	TonbrekTimerInit();
	EA = 1;
	return 0;
}

unsigned char Play(unsigned char TONBREK_CODE *tune, unsigned char key, unsigned char octave, unsigned int speed) __reentrant
{
	unsigned char result;

	TonbrekFoundEa = EA;
	TonbrekLoopAsked = 0;
	result = TonbrekStart(tune, key, octave, speed);
	while (TonbrekPlaying)
		;
	EA = TonbrekFoundEa;
	return result;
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
