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
 *  Revision:     1.0                                                      *
 *                                                                         *
 ***************************************************************************/

/*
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
 *  The first pitch of 0 ends the tune.
 *
 * Calling the player
 * ------------------
 *  Play(tune, key, octave, speed);
 *	tune	the array above, e.g. Music_Code
 *	key	0..11, semitones by which the whole tune is raised
 *	octave	1 = an octave down, 2 = as written, 3 = an octave up
 *	speed	1..12000, quarter notes a minute: larger is faster
 *
 *  Play returns when the tune has ended. It uses timer 0 (the note
 *  lengths) and timer 2 (the tone), with their interrupts.
 */

#ifndef TONBREK_H
#define TONBREK_H

/* The common 8051 C dialect; SDCC spells its keywords with underscores. A host
   compiler that models the player defines TONBREK_TABLES_ONLY and reads only the
   settings and tables. */
#if defined(TONBREK_TABLES_ONLY)
#define code		const
#define TONBREK_SBIT(name, port, bit)	extern unsigned char name
#elif defined(__SDCC)
#include <8052.h>
#define code		__code
#define interrupt	__interrupt
#define bit		__bit
#define TONBREK_SBIT(name, port, bit)	__sbit __at ((port) + (bit)) name
#else
#include <reg52.h>
#define TONBREK_SBIT(name, port, bit)	sbit name = (port) ^ (bit)
#endif

/* Settings */
#define TONBREK_CRYSTAL_HZ	12000000UL	/* crystal frequency in hertz */
#define TONBREK_SOUNDING_EIGHTHS	7	/* eighths of its value an ordinary note sounds */
TONBREK_SBIT(TONBREK_BEEPER, 0x90, 5);		/* the beeper's pin: P1.5 */

#define TONBREK_TICK_HZ		4000UL		/* note lengths are counted in these ticks */
#define TONBREK_TICK_RELOAD	(256 - TONBREK_CRYSTAL_HZ / 12 / TONBREK_TICK_HZ)
#define TONBREK_SILENT		0		/* tone reload of a rest */

/* Frequencies in hertz of the twelve semitones of the middle octave */
unsigned int code TonbrekSemitoneHz[12] = {
	262,	277,	294,	311,	330,	349,	/* C  C# D  D# E  F  */
	370,	392,	415,	440,	466,	494	/* F# G  G# A  A# B  */
};

/* Position of the degrees 1..7 among the twelve semitones */
unsigned char code TonbrekDegreeSemitone[7] = { 0, 2, 4, 5, 7, 9, 11 };

/* Divisor of a whole note by length exponent: whole, half ... sixty-fourth */
unsigned char code TonbrekNoteDivisor[7] = { 1, 2, 4, 8, 16, 32, 64 };

#ifndef TONBREK_TABLES_ONLY

/* The two timers' reload values */
unsigned char TonbrekTickReload;	/* timer 0: one tick of the note lengths */
unsigned int TonbrekToneReload;		/* timer 2: half a period of the tone */

/* The scale of the current key, the countdown of the current phase, and the next note */
unsigned int TonbrekScaleHz[12];
volatile unsigned long TonbrekCountdown;
volatile bit TonbrekDue;
unsigned int TonbrekNextReload;
unsigned long TonbrekNextSounding, TonbrekNextSilence;

/* Timer 0 ticks the note lengths (8-bit auto-reload); timer 2 makes the tone (16-bit auto-reload). */
void TonbrekTimerInit(void)
{
	TonbrekTickReload = TONBREK_TICK_RELOAD;
	TMOD = (TMOD & 0xF0) | 0x02;
	TH0 = TonbrekTickReload;
	TL0 = TonbrekTickReload;
	T2CON = 0x00;
	TonbrekCountdown = 0;
	TonbrekDue = 1;
	TONBREK_BEEPER = 1;
	PT2 = 1;		/* the tone never waits for a tick: a steady pitch */
	ET0 = 1;
	ET2 = 1;
	EA = 1;
	TR0 = 1;
}

/* Tone: toggles the beeper every half period */
void TonbrekToneInterrupt(void) interrupt 5
{
	TF2 = 0;
	TONBREK_BEEPER = !TONBREK_BEEPER;
}

/* Tick: counts the current phase of a note down */
void TonbrekTickInterrupt(void) interrupt 1
{
	if (TonbrekCountdown != 0 && --TonbrekCountdown == 0)
		TonbrekDue = 1;
}

/* The next phase lasts this many ticks, counted from the tick that ended the last one. */
static void TonbrekAfter(unsigned long ticks)
{
	ET0 = 0;
	TonbrekCountdown = ticks;
	TonbrekDue = (ticks == 0);
	ET0 = 1;
}

static void TonbrekWait(void)
{
	while (!TonbrekDue)
		;
}

static void TonbrekSound(void)
{
	if (TonbrekToneReload == TONBREK_SILENT)
		return;
	RCAP2H = TonbrekToneReload >> 8;
	RCAP2L = TonbrekToneReload & 0xFF;
	TH2 = RCAP2H;
	TL2 = RCAP2L;
	TONBREK_BEEPER = 0;
	TR2 = 1;
}

static void TonbrekQuiet(void)
{
	TR2 = 0;
	TF2 = 0;
	TONBREK_BEEPER = 1;
}

/* Tone reload for a pitch code; octave 1..3 as in Play */
static unsigned int TonbrekReload(unsigned char pitch, unsigned char octave)
{
	unsigned char degree = pitch % 10;
	unsigned char reg = pitch / 10 % 10;
	unsigned char semitone;
	unsigned long divisor;

	if (degree < 1 || degree > 7 || reg < 1 || reg > 3)
		return TONBREK_SILENT;
	semitone = TonbrekDegreeSemitone[degree - 1] + pitch / 100 % 10;
	/* A sharpened ti is the next octave's do. */
	divisor = (unsigned long)(TonbrekScaleHz[semitone % 12] << (semitone / 12)) << (reg + octave);
	/* half a period in machine cycles = crystal / 12 / (2 * f * 2^(reg - 2) * 2^(octave - 2)) */
	return (unsigned int)(65536UL - (TONBREK_CRYSTAL_HZ / 24 * 16 + divisor / 2) / divisor);
}

/* Works out the next note while the current one plays: its tone and its two phases in ticks. */
static void TonbrekPrepare(unsigned char code *note, unsigned char octave, unsigned long whole)
{
	unsigned char length = note[1];
	unsigned char articulation = length / 10 % 10;
	unsigned long value = whole / TonbrekNoteDivisor[length % 10];

	if (length / 100 % 10 == 1)
		value += value / 2;
	if (articulation == 1)
		TonbrekNextSounding = value;
	else if (articulation == 2)
		TonbrekNextSounding = value / 2;
	else
		TonbrekNextSounding = value * TONBREK_SOUNDING_EIGHTHS / 8;
	TonbrekNextSilence = value - TonbrekNextSounding;
	TonbrekNextReload = TonbrekReload(note[0], octave);
}

void Play(unsigned char code *tune, unsigned char key, unsigned char octave, unsigned int speed)
{
	unsigned long whole, silence;
	unsigned char i;

	/* Transpose: semitone i of the scale sounds as semitone i + key, an octave up past B. */
	for (i = 0; i < 12; i++)
		TonbrekScaleHz[i] = TonbrekSemitoneHz[(i + key) % 12] << ((i + key) / 12);
	whole = TONBREK_TICK_HZ * 240 / speed;	/* a whole note is four quarters */
	TonbrekTimerInit();
	TonbrekAfter(1);			/* start on a tick */
	if (tune[0] != 0)
		TonbrekPrepare(tune, octave, whole);

	while (tune[0] != 0) {
		TonbrekWait();			/* the last note's silence ends */
		TonbrekToneReload = TonbrekNextReload;
		silence = TonbrekNextSilence;
		TonbrekSound();
		TonbrekAfter(TonbrekNextSounding);
		tune += 2;
		if (tune[0] != 0)
			TonbrekPrepare(tune, octave, whole);
		TonbrekWait();
		TonbrekQuiet();
		TonbrekAfter(silence);
	}
	TonbrekWait();
	TR0 = 0;
	ET0 = 0;
	ET2 = 0;
}

#endif /* TONBREK_TABLES_ONLY */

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
