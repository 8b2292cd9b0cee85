[ defs.h: the names every room of The Lighthouse shares

#var    room.no        0
#var    score          3
#var    ego.dir        6
#var    monitor.type   26
#var    waves          40
#var    lamp.turns     41
#var    stair.step     42
#flag   doorOpen       12
#flag   lampLit        13
#flag   gullFed        14
#flag   atTop          15
#object gull           1
#object keeper         2
#view   view.gull      20
#view   view.keeper    21

#action return()                        0
#action increment(var)                  1
#action assignn(var, num)               3
#action slow.fade()                     4
#action addn(var, num)                  5
#action set(flag)                       12
#action reset(flag)                     13
#action toggle(flag)                    14
#action new.room(room)                  18
#action load.pic(pic)                   24
#action draw.pic(pic)                   25
#action show.pic()                      26
#action discard.pic(pic)                27
#action load.view(view)                 30
#action animate.obj(obj)                33
#action draw(obj)                       35
#action erase(obj)                      36
#action position(obj, x, y)             37
#action set.view(obj, view)             41
#action set.loop(obj, loop)             43
#action set.priority(obj, pri)          54
#action set.horizon(y)                  63
#action start.cycling(obj)              71
#action end.of.loop(obj, flag)          73
#action cycle.time(obj, var)            76
#action move.obj(obj, x, y, step, flag) 81
#action follow.ego(obj, dist, flag)     83
#action wander(obj)                     84
#action block(x1, y1, x2, y2)           90
#action get(item)                       92
#action drop(item)                      94
#action load.sound(snd)                 98
#action sound(snd, flag)                99
#action print(msg)                      101
#action display(row, col, msg)          103
#action shake.screen(times)             110
#action status.line.on()                112
#action prevent.input()                 119
#action accept.input()                  120
#action restart.game()                  128
#action random(lo, hi, var)             130
#action program.control()               131
#action player.control()                132
#action trace.info(a, b, c)             134

#test equaln(var, num)                  1
#test greatern(var, num)                5
#test isset(flag)                       7
#test has(item)                         9
#test obj.in.room(item, var)            10
#test posn(obj, x1, y1, x2, y2)         11
#test have.key()                        13
#test said(words)                       14
