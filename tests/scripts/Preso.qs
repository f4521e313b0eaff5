# Dice and bars, played to the win. The simulated clock starts at 0 and moves
# only with wait, so each wait below picks the throw that the next match draws.
load Preso            # first throw 6 + 3
press Apreto5
press Apreto6         # 11 is over 9: every bar closes, the throw stays 6 + 3
dump
wait 5
press Apreto9         # 9 matched; next throw 5 + 3
wait 8
press Apreto8         # next 5 + 2
wait 5
press Apreto7         # next 1 + 5
wait 7
press Apreto6         # next 4 + 1
wait 24
press Apreto5         # next 1 + 3
wait 12
press Apreto4         # next 2 + 1
wait 1
press Apreto3         # next 2 + 5: bars 1 and 2 alone cannot make 7
dump
press Apreto1         # out of reach: every bar closes, the throw stays 2 + 5
dump
wait 10
press Apreto7         # next 4 + 5
wait 19
press Apreto9         # next 6 + 2
wait 10
press Apreto8         # next 5 + 1
wait 1
press Apreto6         # next 1 + 4
wait 5
press Apreto5         # next 1 + 3
wait 72
press Apreto4         # next 1 + 2
wait 2
press Apreto3         # next 1 + 2
press Apreto1
press Apreto2         # the last bars: won
press Apreto5         # an open bar: nothing happens
frame
dump
