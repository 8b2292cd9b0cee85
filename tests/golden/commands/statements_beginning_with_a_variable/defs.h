#var counter 1
#var gold 2
#var count 3
#var memory.left 4
#flag door 5
