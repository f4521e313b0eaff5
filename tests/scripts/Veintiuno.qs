# Twenty-one, counted to the end. Red: player 1, blue: player 2.
load Veintiuno
press pasar           # nothing taken yet: refused
press apretar
press apretar
press apretar         # player 1 takes 1, 2, 3
press apretar         # a fourth number in one turn: nothing
press pasar           # player 2 to move
frame
dump
press apretar
press apretar         # 4, 5
press apretar         # after a turn of three, two at most: nothing
press pasar           # player 1
press apretar
press apretar         # 6, 7
press pasar           # two, as the opponent took: refused
press pasar           # refused again: a number press must come first
press apretar         # 8
press pasar           # three: player 2
press apretar         # 9
press pasar           # player 1
press apretar         # 10
press pasar           # one, as the opponent took: refused
press apretar         # 11
press pasar           # player 2
press apretar         # 12
press pasar           # player 1
press apretar
press apretar
press apretar         # 13, 14, 15
press pasar           # player 2
press apretar
press apretar         # 16, 17
press pasar           # player 1
press apretar         # 18
press pasar           # player 2
press apretar
press apretar         # 19, 20
press pasar           # player 1
press apretar         # 21: the count is complete
press apretar         # nothing left to take
frame
dump
