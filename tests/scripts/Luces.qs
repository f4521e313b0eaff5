# Lights out from a known start: the clock stands at 4 ms when the scene starts,
# which draws a pattern that can be switched off; eleven presses do it.
wait 4
load Luces
frame
dump   # the start pattern, 0 presses
press Boton3
press Boton4
press Boton6
press Boton12
press Boton13
press Boton15
press Boton16
press Boton17
press Boton18
press Boton20
press Boton24
frame
dump   # every light off, 11 presses
