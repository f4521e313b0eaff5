# The plus-minus balance played to its end. The simulated clock makes the
# draws the same on every run; a second and a half passes between presses.
load MasMenos
frame
# total 0: button 1 subtracts 8 -> -8
wait 1500
press apreta1
frame
# total -8: button 2 adds 8 -> 0
wait 1500
press apreta2
frame
# total 0: button 1 adds 0 -> 0 (a 0: the sign still flips)
wait 1500
press apreta1
frame
# total 0: button 2 subtracts 4 -> -4
wait 1500
press apreta2
frame
# total -4: button 2 adds 0 -> -4 (a 0: the sign still flips)
wait 1500
press apreta2
frame
# total -4: button 2 subtracts 4 -> -8
wait 1500
press apreta2
frame
# total -8: button 2 adds 5 -> -3
wait 1500
press apreta2
frame
# total -3: button 2 subtracts 4 -> -7
wait 1500
press apreta2
frame
# total -7: button 1 subtracts 5 -> -12, below -10: the game is over
wait 1500
press apreta1
frame
dump
# Over: neither button changes anything.
press apreta1
press apreta2
frame
dump
