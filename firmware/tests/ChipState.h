/* The timer and interrupt settings a program had before it played: set here, checked after every
   tune. Mismatches are counted where the simulation test reads them. */
volatile unsigned char __xdata __at (0x0100) ChipMismatches;

static void SetFoundState(void)
{
	TMOD = 0x25;		/* timer 1 an 8-bit auto-reload timer (a baud rate), timer 0 a counter */
	TH1 = 0xFD;
	TR1 = 1;
	TR0 = 0;
	IE = 0x01;		/* EX0 only, EA off */
	IP = 0x03;		/* PX0, PT0 */
#if TONBREK_TONE_TIMER == 2
	T2CON = 0x04;		/* timer 2 running */
#endif
}

static void CheckFoundState(void)
{
	if (TMOD != 0x25 || (TCON & 0x50) != 0x40 || IE != 0x01 || (IP & 0x3F) != 0x03)
		ChipMismatches++;
#if TONBREK_TONE_TIMER == 2
	if ((T2CON & 0x3F) != 0x04)
		ChipMismatches++;
#endif
}
