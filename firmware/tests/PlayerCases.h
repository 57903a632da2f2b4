/* The calls of Play the simulation test makes, in order, for each build of the player: tune,
   key, octave, speed. Shared by the firmware test program and the test that checks what it played. */
#define PLAYER_CASES_DEFAULT(X)		\
	X(Scale, 0, 2, 600)		\
	X(Sharps, 0, 2, 600)		\
	X(Scale, 7, 2, 600)		\
	X(Short, 11, 1, 600)		\
	X(Short, 11, 3, 600)		\
	X(Lengths, 0, 3, 300)		\
	X(Short, 0, 2, 1200)		\
	X(Rests, 0, 3, 600)		\
	X(WrittenRests, 0, 3, 600)	\
	X(Extremes, 0, 2, TONBREK_SPEED_MAX)	\
	X(Staccato, 0, 2, 1)

/* 11.0592 MHz, the beeper on P2.3 */
#define PLAYER_CASES_MOVED(X)		\
	X(Scale, 0, 2, 600)		\
	X(Sharps, 11, 3, 600)		\
	X(Short, 5, 1, 1200)		\
	X(Extremes, 0, 2, TONBREK_SPEED_MAX)

/* Timer 1 as the tone timer, on a plain 8051 */
#define PLAYER_CASES_TIMER1(X)		\
	X(Scale, 0, 2, 600)		\
	X(Sharps, 11, 3, 600)		\
	X(Short, 11, 1, 1200)		\
	X(Rests, 0, 3, 600)		\
	X(WrittenRests, 0, 3, 600)	\
	X(Extremes, 0, 2, TONBREK_SPEED_MAX)

/* The beeper driven through an NPN transistor: the pin rests low (with either tone timer) */
#define PLAYER_CASES_IDLE_LOW(X)	\
	X(Scale, 0, 2, 600)		\
	X(Sharps, 11, 3, 600)		\
	X(Short, 0, 2, 1200)		\
	X(Rests, 0, 3, 600)

/* The matrix of crystals, tone timers and memory models: every note value the byte format holds at
   three speeds, and every semitone the player sounds (its three registers an octave down, an octave
   up, and eleven semitones higher still). The slice the test command plays, and the whole. */
#define PLAYER_CASES_MATRIX_SLICE(X)	\
	X(Values, 0, 3, TONBREK_SPEED_MAX)	\
	X(Chromatic, 11, 3, 300)
#define PLAYER_CASES_MATRIX_WHOLE(X)	\
	X(Values, 0, 3, 60)		\
	X(Values, 0, 3, 120)		\
	X(Values, 0, 3, TONBREK_SPEED_MAX)	\
	X(Chromatic, 0, 1, 300)		\
	X(Chromatic, 0, 3, 300)		\
	X(Chromatic, 11, 3, 300)

/* Under a program interrupt of high priority: the semitones from B4 up to A#7 */
#define PLAYER_CASES_LOAD(X)		\
	X(Chromatic, 11, 3, 600)
