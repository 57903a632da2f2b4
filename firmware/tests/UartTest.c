/* Sends bytes on the serial port before a tune, while it plays in the background and after it,
   toggling P1.0 as each byte is sent. BAUD_TIMER (1 or 2) makes the baud rate, 9600 at 11.0592 MHz. */
#define TONBREK_IMPLEMENTATION
#include "Tonbrek.h"
#include "Tunes.h"

volatile unsigned char __xdata __at (0xFFFF) SimulatorInterface;
#define SIMULATOR_STOP 's'

#define BYTES_EACH_TIME 4

static void Send(void)
{
	unsigned char i;
	for (i = 0; i < BYTES_EACH_TIME; i++) {
		SBUF = 0x55;
		while (!TI)
			;
		TI = 0;
		P1_0 = !P1_0;
	}
}

void main(void)
{
	SCON = 0x50;		/* mode 1: 8 bits, the baud rate from a timer */
#if BAUD_TIMER == 1
	TMOD = 0x20;
	TH1 = 0xFD;
	TL1 = 0xFD;
	TR1 = 1;
#else
	RCAP2H = 0xFF;
	RCAP2L = 0xDC;
	TH2 = 0xFF;
	TL2 = 0xDC;
	T2CON = 0x34;		/* RCLK, TCLK, TR2 */
#endif
	Send();
	TonbrekStart(Loop, 0, 2, 600);
	Send();
	while (TonbrekBusy())
		;
	Send();
	SimulatorInterface = SIMULATOR_STOP;
	for (;;)
		;
}
