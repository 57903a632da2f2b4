/* The program's own interrupts around tunes. It starts a jingle in the background with interrupts
   off, then enables its own 1 ms tick (timer 1, toggling P1.1) while the jingle plays: the tick goes
   on after the jingle ends. Then Play, called with interrupts off, gives them back off; the tick
   stands still while it plays and after. Results go where the simulation test reads them. */
#define TONBREK_IMPLEMENTATION
#include "Tonbrek.h"
#include "Tunes.h"

volatile unsigned char __xdata __at (0xFFFF) SimulatorInterface;
volatile unsigned char __xdata __at (0x0100) EaAfterPlay;
#define SIMULATOR_STOP 's'

void Tick(void) __interrupt(3)
{
	TH1 = 0xFC;		/* 1 ms at 12 MHz */
	TL1 = 0x18;
	P1_1 = !P1_1;
}

/* About the given number of milliseconds at 12 MHz */
static void Wait(unsigned int milliseconds)
{
	unsigned char i;
	while (milliseconds-- != 0)
		for (i = 0; i < 160; i++)
			P1_0 = !P1_0;
}

void main(void)
{
	EA = 0;
	TonbrekStart(Short, 0, 2, 600);
	TMOD = (TMOD & 0x0F) | 0x10;
	TH1 = 0xFC;
	TL1 = 0x18;
	TR1 = 1;
	ET1 = 1;
	EA = 1;
	while (TonbrekBusy())
		;
	Wait(100);

	EA = 0;
	Play(Short, 0, 2, 600);
	EaAfterPlay = EA;
	Wait(100);
	SimulatorInterface = SIMULATOR_STOP;
	for (;;)
		;
}
