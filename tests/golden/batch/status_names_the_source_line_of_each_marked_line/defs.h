#var score 3
:start
score = 1;
