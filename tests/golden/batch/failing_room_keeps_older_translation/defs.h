#var score 3
#flag doorOpen 5
#action print(m) 101
#message 1 "The door creaks."
