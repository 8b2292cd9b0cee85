[ Variables and a flag for the cycling and motion statements; every command from cmds.h.
#include cmds.h
#var speed 20
#define pace speed
#flag lit 3
