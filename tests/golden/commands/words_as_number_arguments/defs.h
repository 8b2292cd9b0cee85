[ A variable given where commands (from cmds.h) take numbers.
#include cmds.h
#var px 30
