[ Declarations shared by the condition cases.
#var v 5
#var w 6
#var memory.left 7
#flag f 3
#flag have.match 4
#flag ego.hidden 9
#test equaln(var num) 1
#test equalv(var var) 2
#test lessn(var num) 3
#test lessv(var var) 4
#test greatern(var num) 5
#test greaterv(var var) 6
#test isset(flag) 7
#test issetv(var) 8
#test has(obj) 9
#test obj.in.room(obj var) 10
#test posn(obj num num num num) 11
#test controller(ctl) 12
#test have.key() 13
#test said() 14
#test compare.strings(str str) 15
#test obj.in.box(obj num num num num) 16
#test center.posn(obj num num num num) 17
#test right.posn(obj num num num num) 18
#test zero() 0
#test nineteen() 19
#action new.room(num) 18
