#!/bin/sh
# compile_with_relative_source.sh SOURCE_DIR COMMAND...: runs COMMAND (a compile, as CMake's
# compiler launcher) with the source after -c, when it lies in SOURCE_DIR, named by its path
# from the current folder (where the build runs the compile) in place of its absolute path.
# clang names a module by its source as given, and ThinLTO hashes that name into the names of
# the symbols it promotes: with an absolute path, the library's symbol table, and so its
# build-id, would depend on the folder. The prefix maps do not reach that name.
source_dir=$1
shift
relative_source_dir=$(realpath --relative-to=. "$source_dir") || exit
after_c=
for arg; do
    shift
    if [ -n "$after_c" ]; then
        case $arg in
            "$source_dir"/*) arg=$relative_source_dir${arg#"$source_dir"} ;;
        esac
    fi
    after_c=
    [ "$arg" = -c ] && after_c=1
    set -- "$@" "$arg"
done
exec "$@"
