#!/usr/bin/env bash
# The lines of each reader that a fuzz target's corpus reaches: every input of the corpus kept by make fuzz
# (OUT_DIR/TARGET/corpus) and of the repository's (fuzz/corpus/TARGET) run once through a build counting lines, and
# llvm-cov's report of the reader's own file.
#   fuzz/coverage.sh COVERAGE_BUILD OUT_DIR
set -euo pipefail
build=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../src" && pwd)
declare -A readers=(
    [xsettings_fuzzer]="$src/looks/xsettings.cpp"
    [kde_globals_fuzzer]="$src/looks/kde_globals.cpp"
    [desktop_signals_fuzzer]="$src/looks/desktop_signals.cpp $src/looks/contrast.cpp"
    [element_search_fuzzer]="$src/catalogue/element_search.cpp"
)
llvm_profdata=$(command -v llvm-profdata || command -v llvm-profdata-14)
llvm_cov=$(command -v llvm-cov || command -v llvm-cov-14)
for target in xsettings_fuzzer kde_globals_fuzzer desktop_signals_fuzzer element_search_fuzzer; do
    place=$out/$target/coverage
    rm -rf "$place"
    mkdir -p "$place" "$out/$target/corpus"
    LLVM_PROFILE_FILE="$place/%p.profraw" "$build/$target" -runs=0 "$out/$target/corpus" "$here/corpus/$target" \
        >"$place/log" 2>&1
    "$llvm_profdata" merge -sparse "$place"/*.profraw -o "$place/merged.profdata"
    echo "== $target"
    # shellcheck disable=SC2086
    "$llvm_cov" report "$build/$target" -instr-profile="$place/merged.profdata" ${readers[$target]} |
        sed -e "s|$src/||"
done
