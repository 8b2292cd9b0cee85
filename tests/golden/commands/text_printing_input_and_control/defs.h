[ Messages and commands for the text, input and game-control statements.
#message 1 "Hello."
#message 3 "You are standing in a small room. There is a door to the north."
#message 4 "Enter your name:"
%message 5 "How many coins?"
#action c101() 101
#action c102() 102
#action c103() 103
#action c104() 104
#action c109() 109
#action c110() 110
#action c112() 112
#action c113() 113
#action c114() 114
#action c115() 115
#action c117() 117
#action c118() 118
#action c119() 119
#action c120() 120
#action c121() 121
#action c124() 124
#action c125() 125
#action c126() 126
#action c128() 128
#action c131() 131
#action c132() 132
#action c151() 151
#action c152() 152
#action c169() 169
