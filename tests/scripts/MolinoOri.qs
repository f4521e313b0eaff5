# Molino (classic): red wins by stepping one piece between two mills.
# A frame follows every press, as in the app, so that an opened mill can count again.
load MolinoOri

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

# Red 20 > 9 closes 8-9-10 and takes green's 3; green steps 16 > 22.
press A20
frame
press A9
frame
press A3
frame
press A16
frame
press A22
frame
# Red 9 > 1 closes 0-1-2 and takes 4; green steps back.
press A9
frame
press A1
frame
press A4
frame
press A22
frame
press A16
frame
# Red 1 > 9 closes 8-9-10 again (it was open at the last frames) and takes 6.
press A1
frame
press A9
frame
press A6
frame
press A16
frame
press A22
frame
# Red 9 > 1 takes 11.
press A9
frame
press A1
frame
press A11
frame
press A22
frame
press A16
frame
# Red 1 > 9 takes 12; green, down to three, may fly but only waits.
press A1
frame
press A9
frame
press A12
frame
press A16
frame
press A22
frame
# Red 9 > 1 takes 21: green is down to two and ganoRojo shows.
press A9
frame
press A1
frame
press A21
frame
dump
