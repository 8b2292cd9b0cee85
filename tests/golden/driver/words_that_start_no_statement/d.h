#flag door 3
#test near(a b) 5
#message 2 "hi"
