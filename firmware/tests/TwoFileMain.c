/* The file of a two-file program that holds main. It includes the player's header (its interrupt
   vectors come with it), unless WITHOUT_HEADER; with MAIN_HOLDS_PLAYER it holds the player too.
   What playing the jingle returned goes where the simulation test reads it. */
#ifdef MAIN_HOLDS_PLAYER
#define TONBREK_IMPLEMENTATION
#endif
#ifndef WITHOUT_HEADER
#include "Tonbrek.h"
#endif

volatile unsigned char __xdata __at (0xFFFF) SimulatorInterface;
volatile unsigned char __xdata __at (0x0100) JingleResult;
#define SIMULATOR_STOP 's'

unsigned char PlayJingle(void);

#ifndef WITHOUT_HEADER
__code unsigned char Answer[] = { 0x1A, 0x03, 0x00, 0x00 };	/* A4, an eighth */
#endif

void main(void)
{
	JingleResult = PlayJingle();
#ifndef WITHOUT_HEADER
	Play(Answer, 0, 2, 600);
#endif
	SimulatorInterface = SIMULATOR_STOP;
	for (;;)
		;
}
