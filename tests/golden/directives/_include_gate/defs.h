#var room.no 5
#action go (r) 18
[ defs comment
#include more.h
go(2);
