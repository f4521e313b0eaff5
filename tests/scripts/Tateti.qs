# A round of noughts and crosses: circles win down the middle column.
load Tateti
press circulo2
press circulo1
press circulo5
press circulo3
press circulo8
frame 2
dump
