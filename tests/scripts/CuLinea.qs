# A round of four in a row: green drops first and wins along the bottom of
# columns 3 to 6 (cells 18, 24, 30, 36); red's score stays 0.
load CuLinea
press apreta3
frame
press apreta2
frame
press apreta5
frame
press apreta3
frame
press apreta4
frame
press apreta0
frame
press apreta6
frame 2
dump
# The round is locked: this drop lands nowhere. A new round starts with red.
press apreta1
frame
press start
press apreta1
frame
dump
