/* Plays in the background while the main loop goes on, marking on its own pins what it does, then
   stops the simulator through its interface. The beeper is on P1.5. */
#define TONBREK_IMPLEMENTATION
#include "Tonbrek.h"
#include "Tunes.h"
#include "ChipState.h"

volatile unsigned char __xdata __at (0xFFFF) SimulatorInterface;
#define SIMULATOR_STOP 's'

/* Toggled by the loop that waits for TonbrekBusy */
#define BUSY_LOOP_PIN	P1_0
/* Toggled by the other waits */
#define WAIT_PIN	P1_1
/* Low while TonbrekStop is called */
#define STOP_PIN	P1_2

/* Toggles the wait pin for about the given number of milliseconds at 12 MHz. */
static void Toggle(unsigned int milliseconds)
{
	unsigned char i;
	while (milliseconds-- != 0)
		for (i = 0; i < 160; i++)
			WAIT_PIN = !WAIT_PIN;
}

static void StopNow(void)
{
	STOP_PIN = 0;
	TonbrekStop();
	STOP_PIN = 1;
}

void main(void)
{
	ChipMismatches = 0;
	SetFoundState();

	/* A tune to its end, the loop running all along */
	TonbrekStart(Short, 0, 2, 600);
	while (TonbrekBusy())
		BUSY_LOOP_PIN = !BUSY_LOOP_PIN;
	CheckFoundState(1);
	Toggle(50);

	/* A dotted whole at speed 1, stopped a second into its sound */
	TonbrekStart(DottedWhole, 0, 2, 1);
	Toggle(1000);
	StopNow();
	CheckFoundState(1);
	Toggle(50);

	/* A looping tune, stopped in its third round */
	TonbrekLoop(1);
	TonbrekStart(Loop, 0, 2, 600);
	Toggle(320);
	StopNow();
	CheckFoundState(1);
	Toggle(50);

	SimulatorInterface = SIMULATOR_STOP;
	for (;;)
		;
}
