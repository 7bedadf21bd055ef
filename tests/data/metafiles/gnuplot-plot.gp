# A small plot with a legend, exported as an enhanced metafile.
set terminal emf color enhanced size 400,300 font "Arial,12"
set output "gnuplot-plot.emf"
set title "Damped waves"
set xlabel "time (s)"
set ylabel "amplitude"
set key top right box
set samples 40
plot [0:10] exp(-x/4)*sin(2*x) title "sin" with lines lw 2, \
     exp(-x/4)*cos(2*x) title "cos" with linespoints lw 1 dt 2 pt 7, \
     0.5 title "limit" with lines lc rgb "#008000"
