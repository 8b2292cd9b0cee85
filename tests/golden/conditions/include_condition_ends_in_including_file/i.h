#var v 5
#var w 6
if (v &&
