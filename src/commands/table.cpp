// The command table: one row for each QEX command number 0 to 181, naming the
// command's usual declaration, the handler that translates it and the texts
// that a shared handler fits around the arguments. Numbers that share a
// handler and its texts write the same statement.
#include <array>

#include "commands/handlers.h"
#include "reader/translation.h"

namespace {

using namespace cmd;

// Turns a command number into the row that says how the command is translated. The number is the
// row's position and is stored nowhere in the row, so a row added, removed or moved in the middle
// shifts every later command onto the wrong handler; the trailing numbers are the only guide.
// Surplus rows fail to compile, but missing ones do not: the array's last elements would be filled
// from empty initialisers. CommandFor is the way in from outside, as the table is local to this
// file. Rows such as 101 to 104 carry no texts because their handlers ignore the row they are
// given.
const std::array<CommandRow, COMMAND_COUNT> kCommands = {{
    {"return()", Text, "(return)"},                                                      // 0
    {"increment(var)", Name, "(Inc @", ")"},                                             // 1
    {"decrement(var)", Name, "(Dec @", ")"},                                             // 2
    {"assignn(var, num)", AssignVar},                                                    // 3
    {"assignv()", Dropped},                                                              // 4
    {"addn(var, num)", TwoNames, "(+= ", " ", ")"},                                      // 5
    {"addv(var, var)", TwoNames, "(+= ", " ", ")"},                                      // 6
    {"subn(var, num)", TwoNames, "(-= ", " ", ")"},                                      // 7
    {"subv(var, var)", TwoNames, "(-= ", " ", ")"},                                      // 8
    {"lindirectv()", Dropped},                                                           // 9
    {"rindirect()", Dropped},                                                            // 10
    {"lindirectn()", Dropped},                                                           // 11
    {"set(flag)", FlagTested, "(HaveMatch TRUE)", "(SetFlag "},                          // 12
    {"reset(flag)", FlagTested, "(HaveMatch FALSE)", "(ResetFlag "},                     // 13
    {"toggle(flag)", Name, "(ToggleFlag ", ")"},                                         // 14
    {"set.v(var)", FlagTested, "(HaveMatch TRUE)", "(SetFlag "},                         // 15
    {"reset.v(var)", FlagTested, "(HaveMatch FALSE)", "(ResetFlag "},                    // 16
    {"toggle.v(var)", Name, "(ToggleFlag ", ")"},                                        // 17
    {"new.room(num)", Name, "(theGame newRoom: ", ")"},                                  // 18
    {"new.room.v(var)", Name, "(theGame newRoom: ", ")"},                                // 19
    {"load.logics(num)", Name, "(Load SCRIPT ", ")"},                                    // 20
    {"load.logics.v(var)", Name, "(Load SCRIPT ", ")"},                                  // 21
    {"call(num)", Name, "((ScriptID ", " 0) doit:)"},                                    // 22
    {"call.v(var)", Name, "((ScriptID ", " 0) doit:)"},                                  // 23
    {"load.pic(var)", Name, "(Load PICTURE ", ")"},                                      // 24
    {"draw.pic(var)", Name, "(DrawPic ", " DISSOLVE)"},                                  // 25
    {"show.pic()", Text, "(Refresh)"},                                                   // 26
    {"discard.pic(var)", Skip1},                                                         // 27
    {"overlay.pic(var)", Name, "(DrawPic ", " DISSOLVE FALSE)"},                         // 28
    {"show.pri.screen()", Dropped},                                                      // 29
    {"load.view(num)", Name, "(Load VIEW ", ")"},                                        // 30
    {"load.view.v(var)", Name, "(Load VIEW ", ")"},                                      // 31
    {"discard.view(num)", Skip1},                                                        // 32
    {"animate.obj(obj)", ObjSend, "init:)"},                                             // 33
    {"unanimate.all()", Text, "(cast dispose:)"},                                        // 34
    {"draw(obj)", ObjSend, "show:)"},                                                    // 35
    {"erase(obj)", ObjSend, "hide:)"},                                                   // 36
    {"position(obj, num, num)", ObjPosn, "posn: "},                                      // 37
    {"position.v(obj, var, var)", ObjPosn, "posn: "},                                    // 38
    {"get.posn(obj, var, var)", Position},                                               // 39
    {"reposition(obj, var, var)", ObjPosn, "reposn: "},                                  // 40
    {"set.view(obj, num)", ObjSet, "view: ", ")"},                                       // 41
    {"set.view.v(obj, var)", ObjSet, "view: ", ")"},                                     // 42
    {"set.loop(obj, num)", ObjSet, "loop: ", ")"},                                       // 43
    {"set.loop.v(obj, var)", ObjSet, "loop: ", ")"},                                     // 44
    {"fix.loop(obj)", ObjSend, "fixloop: TRUE)"},                                        // 45
    {"release.loop(obj)", ObjSend, "fixLoop: FALSE)"},                                   // 46
    {"set.cel(obj, num)", ObjSet, "cel: ", ")"},                                         // 47
    {"set.cel.v(obj, var)", ObjSet, "cel: ", ")"},                                       // 48
    {"last.cel(obj, var)", ObjQuery, " (", "lastCel:))"},                                // 49
    {"current.cel(obj, var)", ObjQuery, "(", "cel?))"},                                  // 50
    {"current.loop(obj, var)", ObjQuery, "(", "loop?))"},                                // 51
    {"current.view(obj, var)", ObjQuery, "(", "view?))"},                                // 52
    {"number.of.loops(obj, var)", ObjQuery, "(", "numLoops:))"},                         // 53
    {"set.priority(obj, num)", ObjSet, "setPri: ", ")"},                                 // 54
    {"set.priority.v(obj, var)", ObjSet, "setPri: ", ")"},                               // 55
    {"release.priority(obj)", ObjSend, "setPri: -1)"},                                   // 56
    {"get.priority(obj, var)", ObjQuery, " (", "priority?))"},                           // 57
    {"stop.update(obj)", ObjSend, "stopUpd:)"},                                          // 58
    {"start.update(obj)", ObjSend, "startUpd:)"},                                        // 59
    {"force.update(obj)", ObjSend, "forceUpd:)"},                                        // 60
    {"ignore.horizon(obj)", ObjSend, "ignoreHorizon:)"},                                 // 61
    {"observe.horizon(obj)", ObjSend, "ignoreHorizon: FALSE)"},                          // 62
    {"set.horizon(num)", Name, "(curRoom horizon: ", ")"},                               // 63
    {"object.on.water(obj)", ObjSend, "illegalBits: onWater)"},                          // 64
    {"object.on.land(obj)", ObjSend, "illegalBits: onLand)"},                            // 65
    {"object.on.anything(obj)", ObjSend, "illegalBits: $8000)"},                         // 66
    {"ignore.objs(obj)", ObjSend, "ignoreActors:)"},                                     // 67
    {"observe.objs(obj)", ObjSend, "ignoreActors: FALSE)"},                              // 68
    {"distance(obj, obj, var)", Distance},                                               // 69
    {"stop.cycling(obj)", ObjSend, "setCycle: 0)"},                                      // 70
    {"start.cycling(obj)", ObjSend, "setCycle:)"},                                       // 71
    {"normal.cycle(obj)", ObjSend, "cycleClass: Normal)"},                               // 72
    {"end.of.loop(obj, flag)", ObjSet, "setCycle: EndLoop ", ")"},                       // 73
    {"reverse.cycle(obj)", ObjSend, "cycleClass: Reverse)"},                             // 74
    {"reverse.loop(obj, flag)", ObjSet, "setCycle: BegLoop ", ")"},                      // 75
    {"cycle.time(obj, var)", ObjSet, "cycleSpeed: ", ")"},                               // 76
    {"stop.motion(obj)", ObjSend, "canMove: FALSE)"},                                    // 77
    {"start.motion(obj)", ObjSend, "canMove: TRUE)"},                                    // 78
    {"step.size(obj, var)", ObjSet, "stepSize: ", ")"},                                  // 79
    {"step.time(obj, var)", ObjSet, "moveSpeed: ", ")"},                                 // 80
    {"move.obj(obj, num, num, num, flag)", MoveTo},                                      // 81
    {"move.obj.v(obj, var, var, var, flag)", MoveTo},                                    // 82
    {"follow.ego(obj, num, flag)", Chase},                                               // 83
    {"wander(obj)", ObjSend, "setMotion: Wander)"},                                      // 84
    {"normal.motion(obj)", ObjSend, "setMotion: 0)"},                                    // 85
    {"set.dir(obj, var)", ObjSet, "setDirection: [direction ", "])"},                    // 86
    {"get.dir(obj, var)", ObjQuery, " (", "heading?))"},                                 // 87
    {"ignore.blocks(obj)", ObjSend, "ignoreBlocks:)"},                                   // 88
    {"observe.blocks(obj)", ObjSend, "ignoreBlocks: FALSE)"},                            // 89
    {"block(num, num, num, num)", Block},                                                // 90
    {"unblock()", Text, "(Block dispose:)"},                                             // 91
    {"get(item)", Name, "(ego get: ", ")"},                                              // 92
    {"get.v(var)", Name, "(ego get: ", ")"},                                             // 93
    {"drop(item)", Name, "(ego put: ", ")"},                                             // 94
    {"put(item, var)", TwoNames, "(ego put: ", " ", ")"},                                // 95
    {"put.v(var, var)", TwoNames, "(ego put: ", " ", ")"},                               // 96
    {"get.room.v(var, var)", Owner},                                                     // 97
    {"load.sound(num)", Name, "(Load SOUND ", ")"},                                      // 98
    {"sound(num, flag)", TwoNames, "(Sound number: ", ", play: ", ")"},                  // 99
    {"stop.sound()", Text, "(Sound dispose:)"},                                          // 100
    {"print(msg)", Print},                                                               // 101
    {"print.v(var)", PrintName},                                                         // 102
    {"display(num, num, msg)", Display},                                                 // 103
    {"display.v(var, var, var)", DisplayName},                                           // 104
    {"clear.lines(num, num, num)", Marked},                                              // 105
    {"text.screen()", Marked},                                                           // 106
    {"graphics()", Marked},                                                              // 107
    {"set.cursor.char(msg)", Skip1},                                                     // 108
    {"set.text.attribute(num, num)", TwoNames, "(= foreText ", ")\n(= backText ", ")"},  // 109
    {"shake.screen(num)", Name, "(ShakeScreen ", ")"},                                   // 110
    {"configure.screen(num, num, num)", Skip3},                                          // 111
    {"status.line.on()", Text, "(StatusLine enable:)"},                                  // 112
    {"status.line.off()", Text, "(StatusLine disable:)"},                                // 113
    {"set.string(str, msg)", StrCpy},                                                    // 114
    {"get.string(str, msg, num, num, num)", GetInput},                                   // 115
    {"word.to.string(str, word)", Marked},                                               // 116
    {"parse(str)", Name, "(Parse (UserStr ", ") -sysSaidEvent-)\n"},                     // 117
    {"get.num(msg, var)", GetNumber},                                                    // 118
    {"prevent.input()", Text, "(User canInput: FALSE)"},                                 // 119
    {"accept.input()", Text, "(User canInput: TRUE)"},                                   // 120
    {"set.key(num, num, ctl)", SetKey},                                                  // 121
    {"add.to.pic(num, num, num, num, num, num, num)", PicView},                          // 122
    {"add.to.pic.v(var, var, var, var, var, var, var)", PicView},                        // 123
    {"status()", Text, "(inventory showSelf: ego)"},                                     // 124
    {"save.game()", Text, "(theGame save:)"},                                            // 125
    {"restore.game()", Text, "(theGame restore:)"},                                      // 126
    {"init.disk()", Dropped},                                                            // 127
    {"restart.game()", Text, "(theGame restart:)"},                                      // 128
    {"show.obj(num)", Marked},                                                           // 129
    {"random(num, num, var)", Random},                                                   // 130
    {"program.control()", Text, "(User canControl: FALSE)"},                             // 131
    {"player.control()", Text, "(User canControl: TRUE)"},                               // 132
    {"obj.status.v(var)", Skip1},                                                        // 133
    {"quit(num)", Marked},                                                               // 134
    {"show.mem()", Dropped},                                                             // 135
    {"pause()", Dropped},                                                                // 136
    {"echo.line()", Dropped},                                                            // 137
    {"cancel.line()", Dropped},                                                          // 138
    {"init.joy()", Dropped},                                                             // 139
    {"toggle.monitor()", Dropped},                                                       // 140
    {"version()", Dropped},                                                              // 141
    {"script.size(num)", Skip1},                                                         // 142
    {"set.game.id(msg)", Skip1},                                                         // 143
    {"log(msg)", Skip1},                                                                 // 144
    {"set.scan.start()", Dropped},                                                       // 145
    {"reset.scan.start()", Dropped},                                                     // 146
    {"reposition.to(obj, num, num)", ObjPosn, "posn: "},                                 // 147
    {"reposition.to.v(obj, var, var)", ObjPosn, "posn: "},                               // 148
    {"trace.on()", Dropped},                                                             // 149
    {"trace.info(num, num, num)", Skip3},                                                // 150
    {"print.at(msg, num, num, num)", PrintAt},                                           // 151
    {"print.at.v(var, num, num, num)", PrintNameAt},                                     // 152
    {"discard.view.v(var)", Skip1},                                                      // 153
    {"clear.text.rect(num, num, num, num, num)", Marked},                                // 154
    {"set.upper.left(num, num)", Skip2},                                                 // 155
    {"set.menu(msg)", Skip1},                                                            // 156
    {"set.menu.item(msg, ctl)", Skip2},                                                  // 157
    {"submit.menu()", Dropped},                                                          // 158
    {"enable.item(ctl)", Skip1},                                                         // 159
    {"disable.item(ctl)", Skip1},                                                        // 160
    {"menu.input()", Dropped},                                                           // 161
    {"show.obj.v(var)", Marked},                                                         // 162
    {"open.dialogue()", Dropped},                                                        // 163
    {"close.dialogue()", Dropped},                                                       // 164
    {"mul.n(var, num)", TwoNames, "(*= ", " ", ")"},                                     // 165
    {"mul.v(var, var)", TwoNames, "(*= ", " ", ")"},                                     // 166
    {"div.n(var, num)", TwoNames, "(/= ", " ", ")"},                                     // 167
    {"div.v(var, var)", TwoNames, "(/= ", " ", ")"},                                     // 168
    {"close.window()", Text, "(cls)"},                                                   // 169
    {"set.simple(str)", Skip1},                                                          // 170
    {"push.script()", Dropped},                                                          // 171
    {"pop.script()", Dropped},                                                           // 172
    {"hold.key()", Dropped},                                                             // 173
    {"set.pri.base(num)", Skip1},                                                        // 174
    {"discard.sound(num)", Skip1},                                                       // 175
    {"hide.mouse()", Dropped},                                                           // 176
    {"allow.menu()", Dropped},                                                           // 177
    {"show.mouse()", Dropped},                                                           // 178
    {"fence.mouse(num, num, num, num)", Skip4},                                          // 179
    {"mouse.posn(var, var)", Skip2},                                                     // 180
    {"release.key(arg, arg)", Skip2},                                                    // 181
}};

}  // namespace

// Finds a row by plain indexing, with no search, so every lookup costs the same. The result points
// into the constant table itself: it stays valid while the program runs, the caller must not free
// it, and two calls with the same number give the same address. A number outside the table gives
// null, which the caller has to test before using the row. For example, 103 gives the row that
// pairs "display(num, num, msg)" with Display, while -1 gives null.
const CommandRow* CommandFor(int number) {
  // Both ends need the test because the number is a signed int and the array's indexing checks
  // nothing: -1 would be converted to a huge unsigned index and read far outside the table. The
  // upper test uses >= because rows start at 0, so COMMAND_COUNT itself is already one past the
  // last row. The same constant sizes the array, so the bound follows the table when the count
  // changes.
  if (number < 0 || number >= COMMAND_COUNT) return nullptr;
  // The number is used as it stands, since command 0 has a row of its own; the test words,
  // numbered from 1, need one subtracted before they index their table. Taking the address hands
  // out the stored row rather than a copy, so its usual declaration, handler and texts are read in
  // place.
  return &kCommands[number];
}
