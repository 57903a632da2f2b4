/* The timer and interrupt settings a program had before it played: set here, checked after every
   tune. Mismatches are counted where the simulation test reads them. */
volatile unsigned char __xdata __at (0x0100) ChipMismatches;

static void SetFoundState(void)
{
	TMOD = 0x25;		/* timer 1 an 8-bit auto-reload timer (a baud rate), timer 0 a counter */
	TH1 = 0xFD;
	TR1 = 1;
	TH0 = 0x12;		/* timer 0 holds a count */
	TL0 = 0x34;
	TR0 = 0;
	IE = 0x01;		/* EX0 only, EA off */
	IP = 0x03;		/* PX0, PT0 */
#if TONBREK_TONE_TIMER == 2
	RCAP2H = 0xFF;		/* timer 2 running from its own reload */
	RCAP2L = 0xDC;
	T2CON = 0x04;
#endif
}

/* Play gives EA back as it found it; TonbrekStart leaves it set. */
static void CheckFoundState(__bit eaSet)
{
	if (TMOD != 0x25 || (TCON & 0x50) != 0x40 || TH1 != 0xFD || TH0 != 0x12 || TL0 != 0x34
	    || IE != (eaSet ? 0x81 : 0x01) || (IP & 0x3F) != 0x03)
		ChipMismatches++;
#if TONBREK_TONE_TIMER == 2
	if ((T2CON & 0x3F) != 0x04 || RCAP2H != 0xFF || RCAP2L != 0xDC)
		ChipMismatches++;
#endif
}
