[ Flags for the flag, room and picture statements; every command from cmds.h.
#include cmds.h
#flag have.match 40
#flag doorOpen 41
#define got.match have.match
