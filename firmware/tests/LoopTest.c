/* A loop request holds for one start. A looping tune is stopped and a short beep then played: Play
   returns. A request followed by two starts: the second tune ends by itself. A request before Play:
   Play plays once and returns. Results go where the simulation test reads them. */
#define TONBREK_IMPLEMENTATION
#include "Tonbrek.h"
#include "Tunes.h"

volatile unsigned char __xdata __at (0xFFFF) SimulatorInterface;
volatile unsigned char __xdata __at (0x0100) SecondTuneEnded;
#define SIMULATOR_STOP 's'

static void Wait(unsigned int loops)
{
	while (loops-- != 0)
		P1_0 = !P1_0;
}

void main(void)
{
	unsigned int patience = 60000;

	TonbrekLoop(1);
	TonbrekStart(Loop, 0, 2, 600);
	Wait(20000);
	TonbrekStop();
	Play(Staccato, 0, 2, 600);

	TonbrekLoop(1);
	TonbrekStart(Loop, 0, 2, 600);
	TonbrekStart(Short, 0, 2, 1200);
	while (TonbrekBusy() && --patience != 0)
		;
	SecondTuneEnded = !TonbrekBusy();
	TonbrekStop();

	TonbrekLoop(1);
	Play(Staccato, 0, 2, 600);
	SimulatorInterface = SIMULATOR_STOP;
	for (;;)
		;
}
