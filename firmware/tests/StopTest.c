/* Stops a tune a thousand times from an interrupt of high priority and 250 times from one of low
   priority, at random moments among the player's own interrupts (sixty-fourths at the top
   speed), and counts each stop that left the player's timers, their interrupt bits or the beeper
   other than found. The program's own timer fires the stop: timer 1, or timer 2 where timer 1 plays
   the tone. */
#define TONBREK_IMPLEMENTATION
#include "Tonbrek.h"
#include "Tunes.h"

volatile unsigned char __xdata __at (0xFFFF) SimulatorInterface;
volatile unsigned char __xdata __at (0x0100) ChipMismatches;
#define SIMULATOR_STOP 's'
#define STOPS 1250		/* every fifth from low priority */

static volatile __bit Stopped;

#if TONBREK_TONE_TIMER == 2
void StopAtRandom(void) __interrupt(3)
{
	TR1 = 0;
	TonbrekStop();
	Stopped = 1;
}
#else
void StopAtRandom(void) __interrupt(5)
{
	TR2 = 0;
	TF2 = 0;
	TonbrekStop();
	Stopped = 1;
}
#endif

/* Timer 0 a counter holding a count, the tone timer's other uses as a program might have them */
static void SetFoundState(void)
{
	TH0 = 0x12;
	TL0 = 0x34;
	PT0 = 1;
#if TONBREK_TONE_TIMER == 2
	TMOD = 0x15;		/* timer 1 the program's 16-bit timer */
	RCAP2H = 0xFF;
	RCAP2L = 0xDC;
	T2CON = 0x04;		/* timer 2 running from its own reload */
	PT1 = 0;		/* the stop's priority: set for each stop */
#else
	TMOD = 0x25;		/* timer 1 an 8-bit auto-reload timer (a baud rate) */
	TH1 = 0xFD;
	TR1 = 1;
	T2CON = 0x00;		/* timer 2 the program's 16-bit timer */
	PT2 = 0;
#endif
}

static __bit FoundAsSet(void)
{
	if (TonbrekBusy() || TonbrekBeeper != TONBREK_BEEPER_IDLE || TH0 != 0x12 || TL0 != 0x34 || TR0 || TF0
	    || ET0 || !PT0)
		return 0;
#if TONBREK_TONE_TIMER == 2
	return (TMOD & 0x0F) == 0x05 && RCAP2H == 0xFF && RCAP2L == 0xDC && (T2CON & 0x7F) == 0x04 && !ET2
	       && !PT2;
#else
	return TMOD == 0x25 && TH1 == 0xFD && TR1 && !ET1 && !PT1;
#endif
}

static void SetStopPriority(__bit high)
{
#if TONBREK_TONE_TIMER == 2
	PT1 = high;
#else
	PT2 = high;
#endif
}

void main(void)
{
	unsigned int seed = 12345, count, stops;

	ChipMismatches = 0;
	EA = 1;
	for (stops = 0; stops < STOPS; stops++) {
		SetFoundState();
		TonbrekStart(Values, 0, 3, TONBREK_SPEED_MAX);
		seed = seed * 25173 + 13849;
		count = -(seed % 5000) - 50;	/* up to 5000 machine cycles into the tune */
		Stopped = 0;
		SetStopPriority(stops % 5 != 0);
#if TONBREK_TONE_TIMER == 2
		TH1 = count >> 8;
		TL1 = count;
		ET1 = 1;
		TR1 = 1;
#else
		TH2 = count >> 8;
		TL2 = count;
		ET2 = 1;
		TR2 = 1;
#endif
		while (!Stopped)
			;
		if (!FoundAsSet())
			ChipMismatches++;
	}
	SimulatorInterface = SIMULATOR_STOP;
	for (;;)
		;
}
