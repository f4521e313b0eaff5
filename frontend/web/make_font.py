#!/usr/bin/python3
"""Writes DejaVu Sans and DejaVu Sans Bold cut down to the characters Quince
shows, as web fonts: the app draws with the same faces, so text is laid out
alike in both. The characters are those of every string literal in the
sources, with ASCII, Latin-1 and the arrows, so that typed text shows too.

usage: make_font.py SOURCE_ROOT OUT_DIR
"""
import pathlib
import re
import sys

from fontTools import subset

FACES = {
    'quince-sans': '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf',
    'quince-sans-bold': '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf',
}
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
ESCAPE = re.compile(r'\\(u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|x[0-9a-fA-F]{2}|.)')


def characters(root):
    found = set(chr(c) for c in range(0x20, 0x7F))
    found |= set(chr(c) for c in range(0xA0, 0x100))
    found |= set(chr(c) for c in range(0x2190, 0x21FF + 1))  # arrows
    for folder in ('shell', 'games', 'play', 'frontend'):
        for path in sorted((root / folder).rglob('*.[ch]pp')):
            for literal in LITERAL.findall(path.read_text(encoding='utf-8')):
                # \u escapes name code points; other text is UTF-8 as written.
                text = ESCAPE.sub(lambda m: chr(int(m.group(1)[1:], 16))
                                  if m.group(1)[0] in 'uU' else
                                  ('' if m.group(1)[0] == 'x' else m.group(1)), literal)
                found |= set(c for c in text if ord(c) >= 0x20)
    return found


def main():
    root, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    text = ''.join(sorted(characters(root)))
    for name, source in FACES.items():
        options = subset.Options()
        options.flavor = 'woff2'
        options.layout_features = ['kern', 'liga']
        options.name_IDs = ['*']
        options.hinting = False
        options.desubroutinize = True
        options.drop_tables += ['FFTM']
        font = subset.load_font(source, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
        subset.save_font(font, str(out / (name + '.woff2')), options)
    (out / 'characters.txt').write_text(text + '\n', encoding='utf-8')


if __name__ == '__main__':
    main()
