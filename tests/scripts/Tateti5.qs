# A round of the five-by-five line game: crosses win on the diagonal from the
# top-left corner (cells 0, 6, 12, 18), circles playing apart.
load Tateti5
press circulo3
press circulo1
press circulo5
press circulo7
press circulo11
press circulo13
press circulo15
press circulo19
frame 2
dump
