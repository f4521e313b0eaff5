# Higher or lower played to its end. The simulated clock makes the draws the
# same on every run; a second and a half passes between presses.
load MayorMenor
frame
# 8 shown: lower
wait 1500
press menor
frame
# 0 shown: higher
wait 1500
press mayor
frame
# 4 shown: higher
wait 1500
press mayor
frame
# 5 shown: lower
wait 1500
press menor
frame
# 0 shown: higher
wait 1500
press mayor
frame
# 4 shown: higher
wait 1500
press mayor
frame
# 5 shown: lower
wait 1500
press menor
frame
# 4 shown: higher (the guess that loses: a 1 comes)
wait 1500
press mayor
frame
# Lost: the 1 in red, the bomb shown, seven right guesses.
dump
# The guess buttons do nothing any more.
press mayor
press menor
frame
dump
