#message 3 "Hello there"
#message 4 "A message that is long enough to be wrapped onto two lines"
