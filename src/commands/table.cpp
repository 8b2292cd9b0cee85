// The command table: one row for each QEX command number 0 to 181, naming the
// handler that translates it and the texts that a shared handler fits around
// the arguments. Numbers that share a handler and its texts write the same
// statement.
#include <array>

#include "commands/handlers.h"
#include "reader/translation.h"

namespace {

using namespace cmd;

const std::array<CommandRow, COMMAND_COUNT> kCommands = {{
    {Text, "(return)"},                                  // 0
    {Name, "(Inc @", ")"},                               // 1
    {Name, "(Dec @", ")"},                               // 2
    {AssignVar},                                         // 3
    {Dropped},                                           // 4
    {TwoNames, "(+= ", " ", ")"},                        // 5
    {TwoNames, "(+= ", " ", ")"},                        // 6
    {TwoNames, "(-= ", " ", ")"},                        // 7
    {TwoNames, "(-= ", " ", ")"},                        // 8
    {Dropped},                                           // 9
    {Dropped},                                           // 10
    {Dropped},                                           // 11
    {FlagTested, "(HaveMatch TRUE)", "(SetFlag "},       // 12
    {FlagTested, "(HaveMatch FALSE)", "(ResetFlag "},    // 13
    {Name, "(ToggleFlag ", ")"},                         // 14
    {FlagTested, "(HaveMatch TRUE)", "(SetFlag "},       // 15
    {FlagTested, "(HaveMatch FALSE)", "(ResetFlag "},    // 16
    {Name, "(ToggleFlag ", ")"},                         // 17
    {Name, "(theGame newRoom: ", ")"},                   // 18
    {Name, "(theGame newRoom: ", ")"},                   // 19
    {Name, "(Load SCRIPT ", ")"},                        // 20
    {Name, "(Load SCRIPT ", ")"},                        // 21
    {Name, "((ScriptID ", " 0) doit:)"},                 // 22
    {Name, "((ScriptID ", " 0) doit:)"},                 // 23
    {Name, "(Load PICTURE ", ")"},                       // 24
    {Name, "(DrawPic ", " DISSOLVE)"},                   // 25
    {Text, "(Refresh)"},                                 // 26
    {Skip1},                                             // 27
    {Name, "(DrawPic ", " DISSOLVE FALSE)"},             // 28
    {Dropped},                                           // 29
    {Name, "(Load VIEW ", ")"},                          // 30
    {Name, "(Load VIEW ", ")"},                          // 31
    {Skip1},                                             // 32
    {ObjSend, "init:)"},                                 // 33
    {Text, "(cast dispose:)"},                           // 34
    {ObjSend, "show:)"},                                 // 35
    {ObjSend, "hide:)"},                                 // 36
    {ObjPosn, "posn: "},                                 // 37
    {ObjPosn, "posn: "},                                 // 38
    {Position},                                          // 39
    {ObjPosn, "reposn: "},                               // 40
    {ObjSet, "view: ", ")"},                             // 41
    {ObjSet, "view: ", ")"},                             // 42
    {ObjSet, "loop: ", ")"},                             // 43
    {ObjSet, "loop: ", ")"},                             // 44
    {ObjSend, "fixloop: TRUE)"},                         // 45
    {ObjSend, "fixLoop: FALSE)"},                        // 46
    {ObjSet, "cel: ", ")"},                              // 47
    {ObjSet, "cel: ", ")"},                              // 48
    {ObjQuery, " (", "lastCel:))"},                      // 49
    {ObjQuery, "(", "cel?))"},                           // 50
    {ObjQuery, "(", "loop?))"},                          // 51
    {ObjQuery, "(", "view?))"},                          // 52
    {ObjQuery, "(", "numLoops:))"},                      // 53
    {ObjSet, "setPri: ", ")"},                           // 54
    {ObjSet, "setPri: ", ")"},                           // 55
    {ObjSend, "setPri: -1)"},                            // 56
    {ObjQuery, " (", "priority?))"},                     // 57
    {ObjSend, "stopUpd:)"},                              // 58
    {ObjSend, "startUpd:)"},                             // 59
    {ObjSend, "forceUpd:)"},                             // 60
    {ObjSend, "ignoreHorizon:)"},                        // 61
    {ObjSend, "ignoreHorizon: FALSE)"},                  // 62
    {Name, "(curRoom horizon: ", ")"},                   // 63
    {ObjSend, "illegalBits: onWater)"},                  // 64
    {ObjSend, "illegalBits: onLand)"},                   // 65
    {ObjSend, "illegalBits: $8000)"},                    // 66
    {ObjSend, "ignoreActors:)"},                         // 67
    {ObjSend, "ignoreActors: FALSE)"},                   // 68
    {Distance},                                          // 69
    {ObjSend, "setCycle: 0)"},                           // 70
    {ObjSend, "setCycle:)"},                             // 71
    {ObjSend, "cycleClass: Normal)"},                    // 72
    {ObjSet, "setCycle: EndLoop ", ")"},                 // 73
    {ObjSend, "cycleClass: Reverse)"},                   // 74
    {ObjSet, "setCycle: BegLoop ", ")"},                 // 75
    {ObjSet, "cycleSpeed: ", ")"},                       // 76
    {ObjSend, "canMove: FALSE)"},                        // 77
    {ObjSend, "canMove: TRUE)"},                         // 78
    {ObjSet, "stepSize: ", ")"},                         // 79
    {ObjSet, "moveSpeed: ", ")"},                        // 80
    {MoveTo},                                            // 81
    {MoveTo},                                            // 82
    {Chase},                                             // 83
    {ObjSend, "setMotion: Wander)"},                     // 84
    {ObjSend, "setMotion: 0)"},                          // 85
    {ObjSet, "setDirection: [direction ", "])"},         // 86
    {ObjQuery, " (", "heading?))"},                      // 87
    {ObjSend, "ignoreBlocks:)"},                         // 88
    {ObjSend, "ignoreBlocks: FALSE)"},                   // 89
    {Block},                                             // 90
    {Text, "(Block dispose:)"},                          // 91
    {Name, "(ego get: ", ")"},                           // 92
    {Name, "(ego get: ", ")"},                           // 93
    {Name, "(ego put: ", ")"},                           // 94
    {TwoNames, "(ego put: ", " ", ")"},                  // 95
    {TwoNames, "(ego put: ", " ", ")"},                  // 96
    {Owner},                                             // 97
    {Name, "(Load SOUND ", ")"},                         // 98
    {TwoNames, "(Sound number: ", ", play: ", ")"},      // 99
    {Text, "(Sound dispose:)"},                          // 100
    {Print},                                             // 101
    {PrintName},                                         // 102
    {Display},                                           // 103
    {DisplayName},                                       // 104
    {Marked},                                            // 105
    {Marked},                                            // 106
    {Marked},                                            // 107
    {Skip1},                                             // 108
    {TwoNames, "(= foreText ", ")\n(= backText ", ")"},  // 109
    {Name, "(ShakeScreen ", ")"},                        // 110
    {Skip3},                                             // 111
    {Text, "(StatusLine enable:)"},                      // 112
    {Text, "(StatusLine disable:)"},                     // 113
    {StrCpy},                                            // 114
    {GetInput},                                          // 115
    {Marked},                                            // 116
    {Name, "(Parse (UserStr ", ") -sysSaidEvent-)\n"},   // 117
    {GetNumber},                                         // 118
    {Text, "(User canInput: FALSE)"},                    // 119
    {Text, "(User canInput: TRUE)"},                     // 120
    {SetKey},                                            // 121
    {PicView},                                           // 122
    {PicView},                                           // 123
    {Text, "(inventory showSelf: ego)"},                 // 124
    {Text, "(theGame save:)"},                           // 125
    {Text, "(theGame restore:)"},                        // 126
    {Dropped},                                           // 127
    {Text, "(theGame restart:)"},                        // 128
    {Marked},                                            // 129
    {Random},                                            // 130
    {Text, "(User canControl: FALSE)"},                  // 131
    {Text, "(User canControl: TRUE)"},                   // 132
    {Skip1},                                             // 133
    {Marked},                                            // 134
    {Dropped},                                           // 135
    {Dropped},                                           // 136
    {Dropped},                                           // 137
    {Dropped},                                           // 138
    {Dropped},                                           // 139
    {Dropped},                                           // 140
    {Dropped},                                           // 141
    {Skip1},                                             // 142
    {Skip1},                                             // 143
    {Skip1},                                             // 144
    {Dropped},                                           // 145
    {Dropped},                                           // 146
    {ObjPosn, "posn: "},                                 // 147
    {ObjPosn, "posn: "},                                 // 148
    {Dropped},                                           // 149
    {Skip3},                                             // 150
    {PrintAt},                                           // 151
    {PrintNameAt},                                       // 152
    {Skip1},                                             // 153
    {Marked},                                            // 154
    {Skip2},                                             // 155
    {Skip1},                                             // 156
    {Skip2},                                             // 157
    {Dropped},                                           // 158
    {Skip1},                                             // 159
    {Skip1},                                             // 160
    {Dropped},                                           // 161
    {Marked},                                            // 162
    {Dropped},                                           // 163
    {Dropped},                                           // 164
    {TwoNames, "(*= ", " ", ")"},                        // 165
    {TwoNames, "(*= ", " ", ")"},                        // 166
    {TwoNames, "(/= ", " ", ")"},                        // 167
    {TwoNames, "(/= ", " ", ")"},                        // 168
    {Text, "(cls)"},                                     // 169
    {Skip1},                                             // 170
    {Dropped},                                           // 171
    {Dropped},                                           // 172
    {Dropped},                                           // 173
    {Skip1},                                             // 174
    {Skip1},                                             // 175
    {Dropped},                                           // 176
    {Dropped},                                           // 177
    {Dropped},                                           // 178
    {Skip4},                                             // 179
    {Skip2},                                             // 180
    {Skip2},                                             // 181
}};

}  // namespace

const CommandRow* CommandFor(int number) {
  if (number < 0 || number >= COMMAND_COUNT) return nullptr;
  return &kCommands[number];
}
