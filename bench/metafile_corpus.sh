#!/bin/bash
# Draws every metafile of a corpus with LibreOffice and with this program and compares them
# (metafile_corpus says how). The corpus folder holds one folder per source of files; files in
# folders of deliberately broken files (fuzzing finds, corrupted sets, exploits) are only loaded,
# never counted, and a file found twice counts once. A file listed in the exclusion file (one
# path inside the corpus a line, '#' comments; metafile_corpus.excluded) is one LibreOffice draws
# wrongly: measured, but left out of the figure.
# usage: metafile_corpus.sh PROGRAM CORPUS WORK [EXCLUDED]
#        metafile_corpus.sh --figure WORK [EXCLUDED]   (the figure of an earlier run again)
#   PROGRAM: the built metafile_corpus; WORK: where LibreOffice's renders (kept between runs),
#   our renders and results.tsv go.
set -u
broken='(~fail~|emf-corrupted|broken_document|~CVE-|~crash-)'
# Within this share of differing pixels a file counts as drawn alike.
bound=0.05

# The figure: counted files are the real-world ones that LibreOffice draws and draws right.
figure() { # results excluded
    awk -F'\t' -v bound=$bound -v broken="$broken" -v excluded="$2" '
        BEGIN { while ((getline line < excluded) > 0) if (line !~ /^#/ && line != "") skip[line] = 1 }
        NR == 1 { next }
        { ms = $3 + 0; if (ms > slowest) { slowest = ms; slow = $1 }
          mib = $4 + 0; if (mib > largest) { largest = mib; large = $1 } }
        $2 ~ /timeout|crashed/ { bad++ }
        $2 == "duplicate" { duplicates++; next }
        $1 ~ broken { brokenCount++; next }
        $1 in skip { skipped++; next }
        $2 == "no-reference" { blank++; print "LibreOffice drew nothing: " $1; next }
        { counted++ }
        $2 == "drawn" && $5 <= bound { within++ }
        $2 != "drawn" || $5 > bound { print "outside: " $1 "\t" $2 "\t" $5 }
        END {
            printf "duplicates: %d; broken files (loaded only): %d; left out: %d listed, %d not drawn by LibreOffice\n", duplicates, brokenCount, skipped, blank
            printf "within %.0f %%: %d of %d (%.1f %%)\n", bound * 100, within, counted, 100 * within / counted
            printf "crashes or timeouts: %d\n", bad
            printf "slowest: %.1f ms (%s); largest: %.1f MiB (%s)\n", slowest, slow, largest, large
        }' "$1"
}

if [ "$1" = --figure ]; then
    figure "$(realpath "$2")/results.tsv" "${3:-/dev/null}"
    exit
fi
program=$(realpath "$1")
corpus=$(realpath "$2")
work=$(realpath -m "$3")
excluded=${4:-/dev/null}
mkdir -p "$work/libreoffice" "$work/ours"

# LibreOffice names its render after the file without its extension: each file gets a link
# whose name keeps the extension, so that x.emf and x.wmf do not meet.
for folder in "$corpus"/*/; do
    source=$(basename "$folder")
    mkdir -p "$work/stage/$source" "$work/libreoffice/$source" "$work/ours/$source"
    todo=()
    for file in "$folder"*; do
        name=$(basename "$file")
        [ -e "$work/libreoffice/$source/$name.png" ] && continue
        ln -sf "$file" "$work/stage/$source/$name.${name##*.}"
        todo+=("$work/stage/$source/$name.${name##*.}")
    done
    if [ ${#todo[@]} -gt 0 ]; then
        timeout 600 soffice --headless --convert-to png --outdir "$work/libreoffice/$source" \
            "${todo[@]}" >/dev/null 2>&1
    fi
done

results="$work/results.tsv"
printf 'file\tstatus\tms\tpeak_mib\tfar_share\tmean\tsize\n' >"$results"
declare -A seen
for file in "$corpus"/*/*; do
    relative=${file#"$corpus"/}
    sum=$(md5sum <"$file")
    if [ -n "${seen[$sum]:-}" ]; then
        printf '%s\tduplicate\t\t\t\t\t%s\n' "$relative" "${seen[$sum]}" >>"$results"
        continue
    fi
    seen[$sum]=$relative
    reference="$work/libreoffice/$relative.png"
    line=$(timeout 10 "$program" "$file" "$reference" "$work/ours/$(dirname "$relative")" \
        2>/dev/null)
    status=$?
    if [ $status -eq 124 ]; then
        line="$file	timeout"
    elif [ $status -ne 0 ]; then
        line="$file	crashed ($status)"
    fi
    printf '%s\n' "${line#"$corpus"/}" >>"$results"
done

figure "$results" "$excluded"
