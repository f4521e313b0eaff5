# Cuatro en línea, a full column with red on top: green and red drop into
# column 5 in turn until it is full. The press fuzzer goes on at random from
# there, beside a full column, which random games reach too seldom to show
# every cell in red.
load CuLinea
press apreta5
frame
press apreta5
frame
press apreta5
frame
press apreta5
frame
press apreta5
frame
press apreta5
frame
dump
