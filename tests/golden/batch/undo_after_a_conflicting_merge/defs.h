#var score 3
