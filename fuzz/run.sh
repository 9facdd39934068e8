#!/bin/sh
# Builds the libFuzzer targets (one per fuzz/*.cpp) with clang in their own build
# folder and runs each for a bounded time. Corpora grow in BUILD/corpus/NAME, seeded
# from fuzz/corpus/NAME when that exists. Usage: fuzz/run.sh BUILD_DIR SECONDS
set -eu
build=${1:-build-fuzz}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)

set -- "$here"/*.cpp
if [ ! -e "$1" ]; then
    echo "fuzz: no fuzz targets in fuzz/ yet; nothing to run"
    exit 0
fi

if ! command -v clang++ >/dev/null 2>&1 ||
   ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
       clang++ -x c++ -fsanitize=fuzzer - -o /dev/null >/dev/null 2>&1; then
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
        echo "Installing clang and its libFuzzer runtime"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -q >/dev/null
        apt-get install -y -q --no-install-recommends clang libclang-rt-dev >/dev/null
    else
        echo "fuzz: clang++ with libFuzzer is missing (sudo apt-get install clang libclang-rt-dev)" >&2
        exit 1
    fi
fi

generator=""
command -v ninja >/dev/null 2>&1 && generator="-G Ninja"
# shellcheck disable=SC2086
cmake -S "$here/.." -B "$build" $generator -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DBRELTA_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target fuzzers --parallel "${JOBS:-$(nproc 2>/dev/null || echo 2)}"

failed=""
for source in "$here"/*.cpp; do
    name=$(basename "$source" .cpp)
    case "$name" in *fuzz*) exe=$name ;; *) exe=fuzz_$name ;; esac
    corpus="$build/corpus/$name"
    mkdir -p "$corpus" "$build/artifacts/$name"
    seeds=""
    [ -d "$here/corpus/$name" ] && seeds="$here/corpus/$name"
    echo "fuzz: $name for ${seconds}s"
    # shellcheck disable=SC2086
    if ! "$build/fuzz/$exe" -max_total_time="$seconds" -print_final_stats=1 \
            -artifact_prefix="$build/artifacts/$name/" "$corpus" $seeds \
            >"$build/$name.log" 2>&1; then
        tail -n 60 "$build/$name.log"
        failed="$failed $name"
    else
        grep -E '^(stat::number_of_executed_units|Done)' "$build/$name.log" || true
    fi
done

if [ -n "$failed" ]; then
    echo "fuzz: failures in:$failed (inputs in $build/artifacts/)" >&2
    exit 1
fi
echo "fuzz: all targets ran clean"
