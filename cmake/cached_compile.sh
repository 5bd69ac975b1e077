#!/usr/bin/env bash
# Compiles through the compiler cache so that a checkout in any folder finds what another checkout filled.
#   cached_compile.sh SOURCE_FOLDER CCACHE COMPILER ARGUMENT...
#
# The cache takes paths under the source folder relative to the build folder, except those that follow -Xclang, which
# name the precompiled header: they are made relative here. A precompiled header holds the absolute paths of what it
# read, so its bytes differ from folder to folder; the cache files what is built on it under a digest of its inputs
# instead (the compiler's arguments, and the path and text of every header that it read), written beside it.
set -euo pipefail
source_folder=$1
shift

relative=$(realpath -m --relative-to="$PWD" "$source_folder")
arguments=()
output=
dependencies=
previous=
for argument in "$@"; do
    case $argument in
        "$source_folder"/*) argument=$relative/${argument#"$source_folder"/} ;;
        -I"$source_folder"/*) argument=-I$relative/${argument#-I"$source_folder"/} ;;
    esac
    case $previous in
        -o) output=$argument ;;
        -MF) dependencies=$argument ;;
    esac
    arguments+=("$argument")
    previous=$argument
done

export CCACHE_BASEDIR=$source_folder CCACHE_DEPEND=1
# The objects hold no path of the build folder (-fdebug-compilation-dir), but a precompiled header does, and the cache
# leaves the folder out of its key wherever no debug information is asked for: a precompiled header is never taken
# from the cache, lest one folder's be used in another.
if [[ $output == *.pch ]]; then
    export CCACHE_DISABLE=1
else
    export CCACHE_NOHASHDIR=1
fi
# Without timestamps, files built on a precompiled header can be cached too. A header changed while a file that
# includes it compiles leaves that object out of the cache, since the cache would file it under the header's new text.
export CCACHE_SLOPPINESS=pch_defines,time_macros CCACHE_PCH_EXTSUM=1
"${arguments[@]}"

if [[ $output == *.pch && -n $dependencies ]]; then
    # Every dependency on one line each, then its text's digest.
    {
        printf '%s\n' "${arguments[@]:2}" | grep -v -x -F -e "$output" -e "$dependencies"
        sed -e 's/\\$//' -e 's/^[^:]*: *//' "$dependencies" | tr -s ' ' '\n' | sed '/^$/d' | while read -r header; do
            echo "${header#"$relative"/}"
            cat "$header"
        done
    } | sha256sum | cut -d' ' -f1 > "$output.sum.next"
    mv "$output.sum.next" "$output.sum"
fi
