/* The other file of a two-file program: it holds the player, unless JINGLE_WITHOUT_PLAYER. */
#ifndef JINGLE_WITHOUT_PLAYER
#define TONBREK_IMPLEMENTATION
#endif
#include "Tonbrek.h"

__code unsigned char Jingle[] = { 0x15, 0x04, 0x17, 0x04, 0x19, 0x04, 0x00, 0x00 };	/* C4 E4 G4 sixteenths */

unsigned char PlayJingle(void)
{
	return Play(Jingle, 0, 2, 600);
}
