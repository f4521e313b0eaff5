# Molino (classic), green wins: red's win in tests/scripts/MolinoOri.qs with the
# colours swapped. Red moves first, so its piece on 16 steps to 22 and back
# while green plays red's winning moves. A frame follows every press, as in
# the app. The press fuzzer goes on at random from the end, green's banner,
# which no committed play-through and hardly any random game reaches.
load MolinoOri

# Placing: red on 3 4 6 11 12 16 21 23, green on 0 2 5 8 10 13 18 20, no mill.
press A3
frame
press A0
frame
press A4
frame
press A2
frame
press A6
frame
press A5
frame
press A11
frame
press A8
frame
press A12
frame
press A10
frame
press A16
frame
press A13
frame
press A21
frame
press A18
frame
press A23
frame
press A20
frame

# Red 16 > 22; green 20 > 9 closes 8-9-10 and takes red's 3.
press A16
frame
press A22
frame
press A20
frame
press A9
frame
press A3
frame
# Red back to 16; green 9 > 1 closes 0-1-2 and takes 4.
press A22
frame
press A16
frame
press A9
frame
press A1
frame
press A4
frame
# Red 16 > 22; green 1 > 9 closes 8-9-10 again and takes 6.
press A16
frame
press A22
frame
press A1
frame
press A9
frame
press A6
frame
# Red back to 16; green 9 > 1 takes 11.
press A22
frame
press A16
frame
press A9
frame
press A1
frame
press A11
frame
# Red 16 > 22; green 1 > 9 takes 12.
press A16
frame
press A22
frame
press A1
frame
press A9
frame
press A12
frame
# Red, down to three, may fly but goes back to 16; green 9 > 1 takes 21:
# red is down to two and ganoVerde shows.
press A22
frame
press A16
frame
press A9
frame
press A1
frame
press A21
frame
dump
