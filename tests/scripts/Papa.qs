# Lines and boxes ("Cajas"), a whole game: all 60 lines, until the 25 boxes
# have an owner. Blue (1) starts; whoever closes a box draws again. Ends 11
# blue to 14 red, with several lines that close two boxes at once.
load Papa
frame
# The outer edges first: horizontal 6c and 6c + 5, vertical 6r and 6r + 5.
press AHor0
press AHor5
press AHor6
press AHor11
press AHor12
press AHor17
press AHor18
press AHor23
press AHor24
press AHor29
press AVer0
press AVer5
press AVer6
press AVer11
press AVer12
press AVer17
press AVer18
press AVer23
press AVer24
press AVer29
frame
dump
# Then the inside, in the order two players chose it.
press AHor8
press AVer22
press AHor19
press AHor28
press AHor22
press AHor15
press AVer15
press AVer2
press AHor13
press AHor16
press AVer28   # blue closes 1
press AHor1
press AVer13
press AHor21
press AVer27   # red closes 1
press AHor27   # red closes 1
press AVer3   # red closes 1
press AVer16
press AVer10
press AVer7
frame
dump
press AHor26   # blue closes 1
press AVer19
press AHor10
press AVer9
press AVer26   # red closes 1
press AHor20   # red closes 2
press AHor3
press AHor2   # blue closes 2
press AVer20
press AHor25   # red closes 1
press AVer14
press AVer25   # blue closes 1
press AVer4   # blue closes 2
press AHor9   # blue closes 2
press AVer21   # blue closes 2
press AHor7
press AHor4   # red closes 2
press AVer8   # red closes 1
press AHor14   # red closes 2
press AVer1   # red closes 2
frame
# The end: 11 + 14 = 25, every line drawn; a drawn line changes nothing.
dump
press AHor0
frame
dump
