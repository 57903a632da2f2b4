/* Plays the test tunes one after another, then stops the simulator through its interface.
   PLAYER_CASES names the list of calls for this build of the player. */
#define TONBREK_IMPLEMENTATION
#include "Tonbrek.h"
#include "Tunes.h"
#include "PlayerCases.h"
#include "ChipState.h"

/* ucsim's simulator interface, turned on at this address by the test */
volatile unsigned char __xdata __at (0xFFFF) SimulatorInterface;
#define SIMULATOR_STOP 's'

/* A quiet stretch after the last tune, in which no edge may appear. */
static void Linger(void)
{
	unsigned int i;
	for (i = 0; i < 20000; i++)
		;
}

void main(void)
{
	ChipMismatches = 0;
	SetFoundState();
#define PLAY_CASE(tune, key, octave, speed) Play(tune, key, octave, speed); CheckFoundState(0);
	PLAYER_CASES(PLAY_CASE)
	Linger();
	SimulatorInterface = SIMULATOR_STOP;
	for (;;)
		;
}
