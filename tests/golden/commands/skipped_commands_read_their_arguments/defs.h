[ A few odd command numbers and an alias; every command cN from cmds.h.
#include cmds.h
#action c200() 200
#action odd.cmd(a) 162
#action cneg() -3
#define assign =
