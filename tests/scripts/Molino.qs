# Molino volador: every piece flies. Red wins by flying into the gaps of its lines.
# A frame follows every press, as in the app, so that an opened mill can count again.
load Molino

# Placing: red on 0 2 5 8 10 13 18 20, green on 3 4 6 11 12 16 21 23; no mill yet.
press A0
frame
press A3
frame
press A2
frame
press A4
frame
press A5
frame
press A6
frame
press A8
frame
press A11
frame
press A10
frame
press A12
frame
press A13
frame
press A16
frame
press A18
frame
press A21
frame
press A20
frame
press A23     # green's eighth piece: "Turno de Mover: ROJO"
frame

# Red flies 18 > 9 across the board, closes 8-9-10 and takes green's 3.
press A18
frame
press A9
frame
press A3
frame
press A16     # green flies 16 > 19
frame
press A19
frame
# Red 9 > 1 closes 0-1-2 and takes 4.
press A9
frame
press A1
frame
press A4
frame
press A19     # green 19 > 14
frame
press A14
frame
# Red 1 > 9 closes 8-9-10 again and takes 6.
press A1
frame
press A9
frame
press A6
frame
press A14     # green 14 > 17
frame
press A17
frame
# Red 9 > 1 takes 11.
press A9
frame
press A1
frame
press A11
frame
press A17     # green 17 > 15
frame
press A15
frame
# Red 1 > 9 takes 12.
press A1
frame
press A9
frame
press A12
frame
press A15     # green 15 > 7
frame
press A7
frame
# Red 9 > 1 takes 21: green is down to two and ganoRojo shows.
press A9
frame
press A1
frame
press A21
frame
dump
