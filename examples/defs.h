[ defs.h: the names every room of the example game shares

#var    room.no        0
#var    score          3
#var    ego.dir        6
#var    count          20
#flag   doorOpen       12
#flag   have.match     13
#object door           1
#view   view.door      14

#action return()               0
#action set(flag)              12
#action reset(flag)            13
#action new.room(room)         18
#action load.pic(pic)          24
#action draw.pic(pic)          25
#action animate.obj(obj)       33
#action position(obj, x, y)    37
#action set.view(obj, view)    41
#action move.obj(obj, x, y, step, flag) 81
#action get(item)              92
#action print(msg)             101
#action random(lo, hi, var)    130

#test equaln(var, num)         1
#test has(item)                9
#test said(words)              14
#test posn(obj, x1, y1, x2, y2) 11

#message 1 "You see a heavy wooden door."
#message 2 "The door swings open with a long, low creak that echoes down the hall."
