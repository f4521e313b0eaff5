# The code breaker played to its end. The simulated clock makes the hidden code
# the same on every run: 8409.
load Numero4
frame
type 1234
press Generar
frame
type 5678
press Generar
frame
# A multi-byte letter is one character and scores as 0.
type ñ948
press Generar
frame
# Too short: nothing changes, the field keeps its text.
type 84
press Generar
frame
type 9048
press Generar
frame
type 8049
press Generar
frame
# The code: this row turns green.
type 8409
press Generar
frame
# Matched again: scored, not coloured.
type 8409
press Generar
frame
# More than four characters: scored on the first four, shown whole.
type 0000abc
press Generar
frame
# All eight rows used: the field shows the code and keeps showing it.
type 1111
frame
press Generar
frame
dump
