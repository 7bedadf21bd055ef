#!/bin/sh
# Makes the metafiles of this folder again from their sources, and the reference renders beside
# them. Needs LibreOffice (Draw), gnuplot, pstoedit and ImageMagick; the tests need none of them.
set -eu
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# LibreOffice: each drawing exported as an enhanced metafile (the shapes as a Windows one too), and
# LibreOffice's render of the drawing itself as the reference.
for name in libreoffice-shapes libreoffice-text libreoffice-bitmap; do
    soffice --headless --convert-to emf "$name.fodg"
    soffice --headless --convert-to png --outdir "$work" "$name.fodg"
    convert "$work/$name.png" -background white -flatten "$name.reference.png"
done
soffice --headless --convert-to wmf libreoffice-shapes.fodg

# gnuplot and pstoedit write the metafiles; LibreOffice renders them centred on an A4 page
# (794 x 1123 pixels), from which the picture's own size is cut.
gnuplot gnuplot-plot.gp
gnuplot gnuplot-patterns.gp
pstoedit -f "emf:-OO" pstoedit-mixed.ps pstoedit-mixed.emf
cut() { # name width height
    soffice --headless --convert-to png --outdir "$work" "$1.emf"
    convert "$work/$1.png" -background white -flatten \
        -crop "$2x$3+$(((794 - $2) / 2))+$(((1123 - $3) / 2))" +repage "$1.reference.png"
}
cut gnuplot-plot 399 299
cut pstoedit-mixed 307 189

# No program on Debian writes EMF+ drawing records: a script writes them as GDI+ does, and
# LibreOffice, which reads them, renders the reference.
python3 emfplus-shapes.py emfplus-shapes.emf
cut emfplus-shapes 200 150
