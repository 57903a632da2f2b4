/* main.c -- plays the tunes of tunes.h on the board of board.h, one after another.
 *
 * Written by kelvane-build, which writes board.h, tunes.h and board.mk for each program; this file
 * and the Makefile are the same for every program. "make" builds the image to flash with SDCC.
 */
#include "board.h"
#define TONBREK_IMPLEMENTATION	/* this file holds the player */
#include "Tonbrek.h"
#include "tunes.h"

/* The beeper's pin: every port pin is high after a reset, the beeper's rests at its idle level. */
__sbit __at (TONBREK_BEEPER_PORT + TONBREK_BEEPER_BIT) BeeperPin;

/* Plays every tune once, in turn. */
void PlayTunes(void)
{
#define PLAY_TUNE(tune, key, octave, speed)	Play(tune, key, octave, speed);
	PROGRAM_TUNES(PLAY_TUNE)
}

/* Every tune has played: nothing is left to do until a reset, so the chip idles. */
void TunesPlayed(void)
{
	for (;;)
		PCON |= IDL;
}

void main(void)
{
	BeeperPin = TONBREK_BEEPER_IDLE;
	do
		PlayTunes();
	while (PROGRAM_LOOPS);
	TunesPlayed();
}
