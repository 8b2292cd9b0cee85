[ One declared message; the commands that take message numbers come from cmds.h.
#include cmds.h
#message 1 "Hello."
