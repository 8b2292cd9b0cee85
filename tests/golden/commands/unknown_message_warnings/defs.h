[ One declared message and the commands that take message numbers.
#message 1 "Hello."
#action c101() 101
#action c103() 103
#action c114() 114
#action c115() 115
#action c118() 118
#action c151() 151
