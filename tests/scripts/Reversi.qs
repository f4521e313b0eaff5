# Hidden bombs ("La bomba"), two rounds played to their end.
# A frame after every tap, as on screen: the board is drawn by the frame.
load Reversi
frame
# Round 1. Player 1 hides two bombs, player 2 two more.
press A27
frame
press A36
frame
press A9
frame
press A54
frame
dump
# Uncovering, player 1 first: 0 white, 1 red, 2 white, 3 red ...
press A0
frame
press A1
frame
press A2
frame
press A3
frame
# Player 1 steps on the bomb under 27: the round is over, player 1 counts it.
press A27
frame
dump
# Further taps do nothing until the next round.
press A4
frame
press Siguiente
frame
# Round 2: the same cell four times hides a single bomb.
press A63
frame
press A63
frame
press A63
frame
press A63
frame
press A62
frame
# Player 2 finds it.
press A63
frame
dump
