/* The calls of Play the simulation test makes, in order: tune, key, octave, speed.
   Shared by the firmware test program and the test that checks what it played. */
#define PLAYER_CASES(X)			\
	X(Scale, 0, 2, 600)		\
	X(Sharps, 0, 2, 600)		\
	X(Scale, 7, 2, 600)		\
	X(Short, 11, 1, 600)		\
	X(Short, 11, 3, 600)		\
	X(Lengths, 0, 3, 300)		\
	X(Short, 0, 2, 1200)		\
	X(Rests, 0, 3, 600)
