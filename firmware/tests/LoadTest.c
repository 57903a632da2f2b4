/* Plays while an interrupt of the program's own, at high priority like the tone's, works for 200
   microseconds every millisecond, high on P1.2 while it does: timer 1 makes it, or timer 2 where
   timer 1 plays the tone. */
#define TONBREK_IMPLEMENTATION
#include "Tonbrek.h"
#include "Tunes.h"
#include "PlayerCases.h"

volatile unsigned char __xdata __at (0xFFFF) SimulatorInterface;
#define SIMULATOR_STOP 's'

#define LOAD_PERIOD	(TONBREK_CRYSTAL_HZ / 12 / 1000)	/* machine cycles a millisecond */
#define LOAD_LOOPS	(TONBREK_CRYSTAL_HZ / 12 / 5000 / 2)	/* 200 microseconds of two-cycle loops */

static void Work(void)
{
	unsigned char i;
	P1_2 = 1;
	for (i = LOAD_LOOPS; i != 0; i--)
		;
	P1_2 = 0;
}

#if TONBREK_TONE_TIMER == 2
void Load(void) __interrupt(3)
{
	TR1 = 0;
	TH1 = (-LOAD_PERIOD) >> 8;
	TL1 = -LOAD_PERIOD;
	TR1 = 1;
	Work();
}
#else
void Load(void) __interrupt(5)
{
	TF2 = 0;
	Work();
}
#endif

void main(void)
{
	P1_2 = 0;
#if TONBREK_TONE_TIMER == 2
	TMOD = 0x10;
	TH1 = (-LOAD_PERIOD) >> 8;
	TL1 = -LOAD_PERIOD;
	PT1 = 1;
	ET1 = 1;
	TR1 = 1;
#else
	RCAP2H = (-LOAD_PERIOD) >> 8;
	RCAP2L = -LOAD_PERIOD;
	T2CON = 0x04;
	PT2 = 1;
	ET2 = 1;
#endif
	EA = 1;
#define PLAY_CASE(tune, key, octave, speed) Play(tune, key, octave, speed);
	PLAYER_CASES_LOAD(PLAY_CASE)
	SimulatorInterface = SIMULATOR_STOP;
	for (;;)
		;
}
