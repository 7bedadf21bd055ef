# Curves filled with gnuplot's hatch patterns, which it writes as monochrome pattern brushes.
set terminal emf color enhanced size 400,300 font "Arial,12"
set output "gnuplot-patterns.emf"
plot [0:10] sin(x)+2 with filledcurves y1=0 fs pattern 1, \
     cos(x)+1 with filledcurves y1=0 fs pattern 4, \
     x/10 with filledcurves y1=0 fs pattern 6
