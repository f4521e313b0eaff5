# The 33-hole board played from the start to a single peg in the centre hole (16).
# Each jump is two presses: the hole the peg leaves, then the hole it lands in.
load Solito
frame
dump   # 32 pegs, the centre empty
press apreta4   # jump 1: 4 to 16
press apreta16
press apreta7   # jump 2: 7 to 9
press apreta9
press apreta0   # jump 3: 0 to 8
press apreta8
press apreta2   # jump 4: 2 to 0
press apreta0
press apreta10   # jump 5: 10 to 2
press apreta2
press apreta15   # jump 6: 15 to 3
press apreta3
press apreta0   # jump 7: 0 to 8
press apreta8
press apreta16   # jump 8: 16 to 4
press apreta4
press apreta21   # jump 9: 21 to 7
press apreta7
press apreta7   # jump 10: 7 to 9
press apreta9
press apreta12   # jump 11: 12 to 10
press apreta10
press apreta17   # jump 12: 17 to 5
press apreta5
press apreta2   # jump 13: 2 to 10
press apreta10
press apreta9   # jump 14: 9 to 11
press apreta11
press apreta26   # jump 15: 26 to 12
press apreta12
press apreta12   # jump 16: 12 to 10
press apreta10
press apreta23   # jump 17: 23 to 21
press apreta21
press apreta20   # jump 18: 20 to 22
press apreta22
press apreta6   # jump 19: 6 to 20
press apreta20
press apreta25   # jump 20: 25 to 23
press apreta23
press apreta23   # jump 21: 23 to 21
press apreta21
press apreta20   # jump 22: 20 to 22
press apreta22
press apreta31   # jump 23: 31 to 23
press apreta23
press apreta23   # jump 24: 23 to 21
press apreta21
press apreta30   # jump 25: 30 to 22
press apreta22
press apreta21   # jump 26: 21 to 23
press apreta23
press apreta32   # jump 27: 32 to 24
press apreta24
press apreta23   # jump 28: 23 to 25
press apreta25
press apreta25   # jump 29: 25 to 11
press apreta11
press apreta11   # jump 30: 11 to 9
press apreta9
press apreta4   # jump 31: 4 to 16
press apreta16
frame
dump   # one peg left, in the centre
