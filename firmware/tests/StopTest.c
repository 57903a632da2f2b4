/* Stops tunes from interrupt routines and counts the stops after which the chip is not as found
   (the player's timers, their interrupt bits, the beeper) or the tune plays on. STOPS chooses when:
     STOPS_AT_RANDOM		1250 stops at random moments among the player's own interrupts
				(sixty-fourths at the top speed), every fifth from low priority, the
				others from high priority;
     STOPS_ACROSS_NOTE_START	a stop at every machine cycle from before the first note's silence
				begins to after the second note's start is over (sixty-fourths at the
				top speed), from high priority, and from low priority at every fifth;
     STOPS_ACROSS_START		a stop at every machine cycle across TonbrekStart of a looping tune,
				from high priority.
   The program's own timer fires the stop: timer 1, or timer 2 where timer 1 plays the tone. The
   count, 255 at most, goes where the simulation test reads it. */
#define TONBREK_IMPLEMENTATION
#include "Tonbrek.h"
#include "Tunes.h"

volatile unsigned char __xdata __at (0xFFFF) SimulatorInterface;
volatile unsigned char __xdata __at (0x0100) FailedStops;
#define SIMULATOR_STOP 's'

#define STOPS_AT_RANDOM		1
#define STOPS_ACROSS_NOTE_START	2
#define STOPS_ACROSS_START	3

/* Three A4 sixty-fourths: 3125 machine cycles each at 12 MHz, 2734 of them sounding */
__code unsigned char Sixtyfourths[] = { 0x1A, 0x06, 0x1A, 0x06, 0x1A, 0x06, 0x00, 0x00 };

#if STOPS == STOPS_AT_RANDOM
#define STOP_COUNT	1250
#elif STOPS == STOPS_ACROSS_NOTE_START
#define FIRST_STOP	1800	/* machine cycles after TonbrekStart returns: the first note's start is over */
#define STOP_COUNT	1600
#elif STOPS == STOPS_ACROSS_START
#define FIRST_STOP	40	/* machine cycles before TonbrekStart: 36 reach its first instruction */
#define STOP_COUNT	1600
#else
#error "STOPS must be STOPS_AT_RANDOM, STOPS_ACROSS_NOTE_START or STOPS_ACROSS_START"
#endif

static volatile __bit Stopped;

#if TONBREK_TONE_TIMER == 2
void StopNow(void) __interrupt(3)
{
	TR1 = 0;
	TonbrekStop();
	Stopped = 1;
}
#else
void StopNow(void) __interrupt(5)
{
	TR2 = 0;
	TF2 = 0;
	TonbrekStop();
	Stopped = 1;
}
#endif

/* Timer 0 a stopped timer holding a count, its interrupt bits set as a program of its own might
   have them; the tone timer's other uses as a program might have them. */
static void SetFoundState(void)
{
	TH0 = 0x12;
	TL0 = 0x34;
	ET0 = 1;
	PT0 = 1;
#if TONBREK_TONE_TIMER == 2
	TMOD = 0x11;		/* timer 1 the stop's 16-bit timer */
	RCAP2H = 0xFF;
	RCAP2L = 0xDC;
	T2CON = 0x04;		/* timer 2 running from its own reload */
#else
	TMOD = 0x21;		/* timer 1 an 8-bit auto-reload timer (a baud rate) */
	TH1 = 0xFD;
	TR1 = 1;
	T2CON = 0x00;		/* timer 2 the stop's 16-bit timer */
#endif
}

static __bit FoundAsSet(void)
{
	if (TonbrekBusy() || TonbrekBeeper != TONBREK_BEEPER_IDLE || TH0 != 0x12 || TL0 != 0x34 || TR0 || TF0
	    || !ET0 || !PT0)
		return 0;
#if TONBREK_TONE_TIMER == 2
	return (TMOD & 0x0F) == 0x01 && RCAP2H == 0xFF && RCAP2L == 0xDC && (T2CON & 0x7F) == 0x04 && !ET2
	       && !PT2;
#else
	return TMOD == 0x21 && TH1 == 0xFD && TR1 && !ET1 && !PT1;
#endif
}

/* The stop's timer, to fire after so many machine cycles at the given priority */
static void ArmStop(unsigned int cycles, __bit high)
{
	unsigned int count = -cycles;

	Stopped = 0;
#if TONBREK_TONE_TIMER == 2
	PT1 = high;
	TH1 = count >> 8;
	TL1 = count;
	ET1 = 1;
	TR1 = 1;
#else
	PT2 = high;
	TH2 = count >> 8;
	TL2 = count;
	ET2 = 1;
	TR2 = 1;
#endif
}

/* Long enough for a tune the stop missed to sound on */
static void Linger(void)
{
	unsigned int i;
	for (i = 0; i < 200; i++)
		;
}

void main(void)
{
	unsigned int stop, seed = 12345;
	unsigned char failed = 0;

	EA = 1;
	for (stop = 0; stop < STOP_COUNT; stop++) {
		SetFoundState();
#if STOPS == STOPS_AT_RANDOM
		TonbrekStart(Values, 0, 3, TONBREK_SPEED_MAX);
		seed = seed * 25173 + 13849;
		ArmStop(seed % 5000 + 50, stop % 5 != 0);
#elif STOPS == STOPS_ACROSS_NOTE_START
		TonbrekStart(Sixtyfourths, 0, 2, TONBREK_SPEED_MAX);
		ArmStop(FIRST_STOP + stop, stop % 5 != 0);
#else
		ArmStop(FIRST_STOP + stop, 1);
		TonbrekLoop(1);
		TonbrekStart(Sixtyfourths, 0, 2, TONBREK_SPEED_MAX);
#endif
		while (!Stopped)
			;
		Linger();
		if (!FoundAsSet() && failed != 255)
			failed++;
		TonbrekStop();
	}
	FailedStops = failed;
	SimulatorInterface = SIMULATOR_STOP;
	for (;;)
		;
}
