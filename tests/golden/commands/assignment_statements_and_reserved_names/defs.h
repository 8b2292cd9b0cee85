[ Variables and commands for the assignment and arithmetic statements.
#var count 1
#var total 2
#var ego.dir 6
#var animation.interval 10
#var memory.left 11
#var no.script 12
#var enable.menu 13
#var ptr 14
#var roll 15
#define heading ego.dir
#action c1(v) 1
#action c2(v) 2
#action c3(v n) 3
#action c5(v n) 5
#action c6(v v) 6
#action c7(v n) 7
#action c8(v v) 8
#action c130(n n v) 130
#action c165(v n) 165
#action c166(v v) 166
#action c167(v n) 167
#action c168(v v) 168
