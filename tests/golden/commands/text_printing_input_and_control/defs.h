[ Messages for the text, input and game-control statements; every command from cmds.h.
#include cmds.h
#message 1 "Hello."
#message 3 "You are standing in a small room. There is a door to the north."
#message 4 "Enter your name:"
%message 5 "How many coins?"
