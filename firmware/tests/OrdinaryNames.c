/* A program of ordinary names the 8051 dialects spell as keywords: the header defines none of them. */
#define TONBREK_IMPLEMENTATION
#include "Tonbrek.h"

struct Key {
	unsigned char code;
	unsigned char bit;
	unsigned char data;
};
static struct Key keys[2];

static unsigned char interrupt(unsigned char at)
{
	return keys[at].code;
}

__code unsigned char Tune[] = { 0x1A, 0x04, 0x00, 0x00 };

void main(void)
{
	keys[1].code = 0x1A;
	keys[1].bit = 4;
	keys[1].data = interrupt(1);
	Play(Tune, 0, 2, 600);
}
