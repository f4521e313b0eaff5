# The 45-hole board played from the start to a single peg in the centre hole (22).
# Each jump is two presses: the hole the peg leaves, then the hole it lands in.
load UnoSolo
frame
dump   # 44 pegs, the centre empty
press apreta24   # jump 1: 24 to 22
press apreta22
press apreta38   # jump 2: 38 to 23
press apreta23
press apreta34   # jump 3: 34 to 32
press apreta32
press apreta26   # jump 4: 26 to 24
press apreta24
press apreta15   # jump 5: 15 to 33
press apreta33
press apreta32   # jump 6: 32 to 34
press apreta34
press apreta30   # jump 7: 30 to 32
press apreta32
press apreta35   # jump 8: 35 to 33
press apreta33
press apreta17   # jump 9: 17 to 15
press apreta15
press apreta44   # jump 10: 44 to 38
press apreta38
press apreta12   # jump 11: 12 to 30
press apreta30
press apreta29   # jump 12: 29 to 31
press apreta31
press apreta27   # jump 13: 27 to 29
press apreta29
press apreta3   # jump 14: 3 to 12
press apreta12
press apreta8   # jump 15: 8 to 6
press apreta6
press apreta2   # jump 16: 2 to 8
press apreta8
press apreta39   # jump 17: 39 to 30
press apreta30
press apreta30   # jump 18: 30 to 28
press apreta28
press apreta9   # jump 19: 9 to 27
press apreta27
press apreta27   # jump 20: 27 to 29
press apreta29
press apreta12   # jump 21: 12 to 3
press apreta3
press apreta1   # jump 22: 1 to 7
press apreta7
press apreta0   # jump 23: 0 to 6
press apreta6
press apreta10   # jump 24: 10 to 28
press apreta28
press apreta28   # jump 25: 28 to 30
press apreta30
press apreta22   # jump 26: 22 to 24
press apreta24
press apreta32   # jump 27: 32 to 41
press apreta41
press apreta41   # jump 28: 41 to 39
press apreta39
press apreta42   # jump 29: 42 to 36
press apreta36
press apreta31   # jump 30: 31 to 40
press apreta40
press apreta36   # jump 31: 36 to 21
press apreta21
press apreta14   # jump 32: 14 to 16
press apreta16
press apreta33   # jump 33: 33 to 15
press apreta15
press apreta16   # jump 34: 16 to 14
press apreta14
press apreta14   # jump 35: 14 to 5
press apreta5
press apreta6   # jump 36: 6 to 8
press apreta8
press apreta5   # jump 37: 5 to 14
press apreta14
press apreta14   # jump 38: 14 to 12
press apreta12
press apreta11   # jump 39: 11 to 13
press apreta13
press apreta20   # jump 40: 20 to 22
press apreta22
press apreta43   # jump 41: 43 to 37
press apreta37
press apreta13   # jump 42: 13 to 31
press apreta31
press apreta37   # jump 43: 37 to 22
press apreta22
frame
dump   # one peg left, in the centre
